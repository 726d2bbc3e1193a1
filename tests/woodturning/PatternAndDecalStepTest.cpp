/*
 * Runs the pattern and decal steps on the sprayed piece and judges them by counting texels. The
 * pattern tests call the step's setters directly and compare the paint with the spray; the decal
 * tests put fingers on the piece and run frames. Both steps share one paint texture and one
 * snapshot, so ending the pattern step fixes what the decal step resets to. Touch switching is
 * global state, which the decal tests must leave switched on.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PaintStepFixture.h"
#include "engine/PointerOverUI.h"
#include "util/TouchUtility.h"

namespace ws::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// How many texels of `t` are exactly `c`.
int CountColor(const Texture& t, Color c) {
  // Compares after rounding to 8 bits a channel, with no tolerance, so blended texels are not
  // counted.
  const Color32 want = ToColor32(c);
  int n = 0;
  for (Color32 p : t.Pixels()) n += p == want;
  return n;
}

class PatternStepTest : public ::testing::Test, protected PaintStepFixture {
 protected:
  // The fixture's constructor has already sprayed, snapshotted and started the step, so Begin is
  // the only call left.
  PatternStepTest() { pattern->Begin(); }
  int Texels() const { return paint.width() * paint.height(); }
};

TEST_F(PatternStepTest, BeginShowsTheSprayAloneAndTheScreenAfterAPause) {
  EXPECT_EQ(CountDifferent(paint, atSpray), 0) << "nothing is rendered before a pick";
  EXPECT_EQ(pattern->patternColor, Color(0, 0, 0, 0));
  EXPECT_EQ(pattern->patternTexture, pattern->clearTexture);
  EXPECT_FALSE(ui->activeSelf());
  for (int i = 0; i < 20; ++i) Frame(*pattern);
  EXPECT_FALSE(ui->activeSelf()) << "a third of a second in";
  // Frame 20 is at 0.33 s and frame 26 at 0.43 s, so the screen has to appear somewhere between
  // them.
  for (int i = 0; i < 6; ++i) Frame(*pattern);
  EXPECT_TRUE(ui->activeSelf());
}

TEST_F(PatternStepTest, AColourBeforeAnyPatternChangesNothingUntilAPatternIsPicked) {
  // The step's texture is still the clear one, so a colour has nothing to show on.
  pattern->UpdatePatternColor(kRed);
  EXPECT_EQ(CountDifferent(paint, atSpray), 0);
  // An opaque tile covers everything in the colour picked before it.
  pattern->UpdatePatternTexture(Solid(Color(1, 1, 1, 1)), {3, 2});
  EXPECT_EQ(CountColor(paint, kRed), Texels());
}

TEST_F(PatternStepTest, APatternPickedTwiceLeavesNoTraceOfTheFirst) {
  pattern->UpdatePatternColor(kRed);
  pattern->UpdatePatternTexture(Solid(Color(1, 1, 1, 1)), {1, 1});
  pattern->UpdatePatternTexture(HalfTile(), {1, 1});
  // Half the piece takes the new pattern; the other half is the spray again, not the first pattern.
  EXPECT_EQ(CountColor(paint, kRed), Texels() / 2);
  // Samples the right half, where the tile is clear, on a coarse grid of 37 by 41 texels.
  for (int y = 0; y < paint.height(); y += 37)
    for (int x = paint.width() / 2; x < paint.width(); x += 41)
      EXPECT_EQ(paint.GetPixel(x, y), atSpray.GetPixel(x, y)) << x << "," << y;
}

TEST_F(PatternStepTest, ANewColourRendersAgainOverTheSprayWithThePatternKept) {
  // Picked while the colour is still fully transparent; the step has to remember it for the
  // colours that follow.
  pattern->UpdatePatternTexture(HalfTile(), {1, 1});
  pattern->UpdatePatternColor(kRed);
  pattern->UpdatePatternColor(kGreen);
  // Any red left would mean green was laid over the previous render and not over the spray.
  EXPECT_EQ(CountColor(paint, kRed), 0);
  EXPECT_EQ(CountColor(paint, kGreen), Texels() / 2);
}

TEST_F(PatternStepTest, ResetShowsTheSprayAndTheNextPickUsesBothSettings) {
  pattern->UpdatePatternTexture(HalfTile(), {1, 1});
  pattern->UpdatePatternColor(kRed);
  pattern->ResetState();
  EXPECT_EQ(CountDifferent(paint, atSpray), 0);
  // Only the colour is given after the reset, so half the texels can turn green only if the
  // texture was kept.
  pattern->UpdatePatternColor(kGreen);
  EXPECT_EQ(CountColor(paint, kGreen), Texels() / 2) << "the pattern picked before the reset";
}

TEST_F(PatternStepTest, EndTakesTheSnapshotTheDecalStepResetsTo) {
  pattern->UpdatePatternTexture(HalfTile(), {1, 1});
  pattern->UpdatePatternColor(kRed);
  // Copied before End, so the snapshot is compared with the paint as the player last saw it.
  const Texture2D patterned = Copy(paint);
  pattern->End();
  EXPECT_TRUE(pattern->isCompleted);
  EXPECT_FALSE(ui->activeSelf());
  EXPECT_EQ(CountDifferent(cached, patterned), 0);

  decal->Begin();
  // Each pass is a full touch, down for a frame and up for a frame, because a held finger stamps
  // only once. The second lands 60 across and 150 up from the middle.
  for (Vector2 at : {PieceOnScreen(), PieceOnScreen() + Vector2(60, 150)}) {
    Input::FingerDown(0, at);
    Frame(*decal);
    Input::FingerUp(0, at);
    Frame(*decal);
  }
  // Makes sure there is something to remove; otherwise the check after the reset would pass on an
  // untouched texture.
  ASSERT_GT(CountDifferent(paint, patterned), 100) << "two decals";
  decal->ResetState();
  EXPECT_EQ(CountDifferent(paint, patterned), 0) << "every decal gone, spray and pattern kept";
}

struct SpinCase {
  const char* name;
  bool decalStep;
};

// Does not call Begin itself, because the step to begin depends on the parameter, which the test
// reads.
class SpinTest : public ::testing::TestWithParam<SpinCase>, protected PaintStepFixture {};

TEST_P(SpinTest, ThePieceTurnsAboutItsOwnAxisAt80DegreesASecond) {
  StepBase& step = GetParam().decalStep ? static_cast<StepBase&>(*decal) : *pattern;
  step.Begin();
  const Quaternion start = renderer->transform().localRotation;
  // Sixty frames are one second, so the expected angle is the speed itself.
  for (int i = 0; i < 60; ++i) Frame(step);
  // Multiplying by the inverse of the start leaves only the turn made since then, measured in the
  // parent's axes. At 80 degrees it is well below a half turn, so the angle is unambiguous.
  const Quaternion turn = renderer->transform().localRotation * glm::inverse(start);
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), 80.0f, 0.1f);
  const Vector3 axis = glm::axis(turn);
  // The absolute value accepts either direction of spin; only the axis matters.
  EXPECT_NEAR(std::abs(glm::dot(axis, Vector3(0, 1, 0))), 1.0f, 1e-3f) << "the upright piece's long axis";
}

INSTANTIATE_TEST_SUITE_P(Steps, SpinTest, ::testing::Values(SpinCase{"Pattern", false}, SpinCase{"Decal", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Says every finger is over the interface, or none.
class FakeInterface : public PointerOverUI {
 public:
  // Off by default, so touches reach the piece unless a test sets it.
  bool over = false;
  bool IsPointerOverGameObject(int) const override { return over; }
};

class DecalStepTest : public ::testing::Test, protected PaintStepFixture {
 protected:
  DecalStepTest() {
    // Placed in the scene before Begin, so the step has an interface to ask from its first frame.
    ui_ = &scene->CreateObject("EventSystem").AddComponent<FakeInterface>();
    decal->Begin();
  }
  // The switch outlives the test, so it is put back on for whichever test runs next.
  ~DecalStepTest() override { TouchUtility::SetEnabled(true); }
  FakeInterface* ui_ = nullptr;
};

TEST_F(DecalStepTest, OneTouchStampsOneDecalHoweverLongItIsHeldOrDragged) {
  const Vector2 at = PieceOnScreen();
  Input::FingerDown(0, at);
  Frame(*decal);
  const Texture2D once = Copy(paint);
  // The brush texture is opaque, so texels inside the decal carry its exact colour and can be
  // counted.
  EXPECT_GT(CountColor(paint, Color(1, 0.8f, 0, 1)), 100) << "the decal in its own colours";
  for (int i = 0; i < 30; ++i) {
    // Drags the finger steadily, up to 87 by 58 pixels from the start at the last pass, far enough
    // for a second stamp to show.
    Input::FingerMove(0, at + Vector2(3.0f * i, 2.0f * i));
    Frame(*decal);
  }
  Input::FingerUp(0, at);
  Frame(*decal);
  EXPECT_EQ(CountDifferent(paint, once), 0);
  Input::FingerDown(0, at + Vector2(0, 200));
  Frame(*decal);
  EXPECT_GT(CountDifferent(paint, once), 100) << "the next touch is the next decal";
}

// With a size at the piece, a decal covers the same part of the piece in a
// tall window as in a wide one, where a size in pixels would double.
TEST_F(DecalStepTest, ADecalSizedAtThePieceCoversTheSameOnEveryWindowShape) {
  // Gives the size in the world's units, in place of the painter's brush size.
  decal->decalWorldSize = 0.8f;
  std::vector<int> covered;
  for (const auto [w, h] : {std::pair{540, 1170}, std::pair{1170, 540}, std::pair{800, 800}}) {
    Screen::SetSize(w, h);
    // Clears the previous shape's decal; otherwise the counts would add up from one window to the
    // next.
    decal->ResetState();
    Input::FingerDown(0, PieceOnScreen());
    Frame(*decal);
    Input::FingerUp(0, PieceOnScreen());
    Frame(*decal);
    covered.push_back(CountColor(paint, Color(1, 0.8f, 0, 1)));
  }
  // Guards the comparison below, which would hold trivially if no window stamped anything.
  ASSERT_GT(covered[0], 100);
  for (int n : covered) EXPECT_NEAR(n, covered[0], covered[0] * 0.1) << "texels under one decal";
}

// Each case switches on one reason for a touch to be ignored, so either must be enough alone.
struct NoStampCase {
  const char* name;
  bool touchesOff;
  bool overInterface;
};

class DecalNoStampTest : public ::testing::TestWithParam<NoStampCase>, protected PaintStepFixture {};

TEST_P(DecalNoStampTest, StampsNothing) {
  auto& fake = scene->CreateObject("EventSystem").AddComponent<FakeInterface>();
  fake.over = GetParam().overInterface;
  // Set before the finger goes down and put back straight after the single frame, since this class
  // has no destructor to do it.
  TouchUtility::SetEnabled(!GetParam().touchesOff);
  decal->Begin();
  const Quaternion start = renderer->transform().localRotation;
  Input::FingerDown(0, PieceOnScreen());
  Frame(*decal);
  TouchUtility::SetEnabled(true);
  EXPECT_EQ(CountDifferent(paint, atSpray), 0);
  // The rotation shows that the step did run its update, so the missing stamp is not just a step
  // standing still.
  EXPECT_NE(renderer->transform().localRotation, start) << "the spin goes on";
}

INSTANTIATE_TEST_SUITE_P(Cases, DecalNoStampTest,
                         ::testing::Values(NoStampCase{"TouchesSwitchedOff", true, false},
                                           NoStampCase{"OverTheInterface", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecalStepTest, ClearLevelLeavesNoPaint) {
  // Stamps first, so that spray and decal both have to go. Afterwards every texel must be fully
  // transparent, not back at the snapshot.
  Input::FingerDown(0, PieceOnScreen());
  Frame(*decal);
  decal->ClearLevel();
  EXPECT_EQ(CountColor(paint, Color(0, 0, 0, 0)), paint.width() * paint.height());
}

}  // namespace
}  // namespace ws::test
