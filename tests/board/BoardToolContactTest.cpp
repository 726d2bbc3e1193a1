// A board tool meeting the board: the trigger's contact with the outline, the
// way between clip space and the scene, strokes that cut the board and the pieces
// it let go, the pieces' lift away, and the feedback rows of both cut steps.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "ContactFixture.h"
#include "board/Collider2DTrigger.h"
#include "engine/LayerMask.h"
#include "progress/OptionSetting.h"

namespace ws {
namespace {

TEST(BoardToolContact, TheTriggerMeetsTheOutlineOnWoodAndNothingElse) {
  test::ContactFixture f;
  EXPECT_EQ(f.colliders.layer, LayerMask::NameToLayer("Wood"));
  EXPECT_EQ(f.contact.cutterRigidbody2D->sceneObject().layer, LayerMask::NameToLayer("WoodTrigger"));
  EXPECT_EQ(f.contact.cutterRigidbody2D->bodyType, RigidbodyType2D::Kinematic) << "placed by position, as the steps move it";
  EXPECT_EQ(f.ContactAt({15, 15}), 0) << "inside the material";
  EXPECT_EQ(f.ContactAt({15, 40}), 0) << "off the board";
  // Still for two seconds (a body Box2D would put to sleep), then onto the rim: enter.
  f.Frames(120);
  EXPECT_GT(f.ContactAt({0.2f, 15}), 0) << "the left rim";
  // It stays while the tool stays, and ends when it leaves.
  const int touching = f.contact.cutterTrigger->triggerCount;
  f.Frames(30);
  EXPECT_EQ(f.contact.cutterTrigger->triggerCount, touching);
  EXPECT_EQ(f.ContactAt({6, 15}), 0);
  // A pocket cut down to the middle has walls there; restored, it has none. (A
  // channel one stroke wide would touch the tool all along: the tool is as wide as its cut.)
  for (float x = 13; x <= 17; x += 0.5f)
    for (float y = 33; y > 15; y -= 0.5f) f.contact.Clip({x, y}, {x, y - 0.5f});
  EXPECT_GT(f.ContactAt({15, 14.55f}), 0) << "the pocket's end";
  EXPECT_EQ(f.ContactAt({15, 20}), 0) << "the pocket's middle";
  f.contact.ResetWoodShape();
  EXPECT_EQ(f.ContactAt({15, 14.55f}), 0);
  // A collider on another layer is no contact, though the tool overlaps it.
  SceneObject& other = f.scene.CreateObject("Other");
  other.transform().SetPosition({40, 40, 0});
  other.AddComponent<BoxCollider2D>();
  EXPECT_EQ(f.ContactAt({40, 40}), 0);
  // Switched off, the trigger touches nothing.
  EXPECT_GT(f.ContactAt({0.2f, 15}), 0);
  f.contact.cutterTrigger->sceneObject().SetActive(false);
  EXPECT_EQ(f.contact.cutterTrigger->triggerCount, 0);
}

TEST(BoardToolContact, ClipSpaceIsTheBoardLyingFlatAtItsHeight) {
  test::ContactFixture f;
  EXPECT_EQ(f.contact.offset, Vector2(15, 15));
  const auto near = [](Vector3 a, Vector3 b) { return glm::length(a - b) < 1e-4f; };
  EXPECT_TRUE(near(f.contact.ClipToWorldSpace({0, 0}, 0), {-15, 0, -15}));
  EXPECT_TRUE(near(f.contact.ClipToWorldSpace({30, 30}, 7), {15, 7, 15}));
  EXPECT_LT(glm::length(f.contact.WorldToClipSpace({15, 3.25f, 15}) - Vector2(30, 30)), 1e-4f);
  Vector2 told(0);
  f.contact.OnCutterMoved = [&](Vector2 p) { told = p; };
  f.contact.SetClipPosFromWorld({0, 3.25f, 5});
  EXPECT_LT(glm::length(f.contact.CutterPos() - Vector2(15, 20)), 1e-4f) << "the trigger body in clip space";
  EXPECT_TRUE(near(f.cutter.transform().localPosition, {0, 0, 5})) << "the cutter over it, at height 0";
  EXPECT_LT(glm::length(told - Vector2(15, 20)), 1e-4f) << "the step's visuals follow";
}

TEST(BoardToolContact, AStrokeCutsThePiecesTheBoardLetGoUntilTheyLiftAway) {
  test::ContactFixture f;
  WoodBoardDetachedPiece& piece = f.CutOffTheBottomStrip();
  const double before = test::MaterialArea(piece.blocks());
  EXPECT_NEAR(before, 30 * 3.4, 0.5);
  // Across the strip only: the board does not change, the piece does.
  EXPECT_FALSE(f.contact.Clip({10, -1}, {10, 2}));
  const double after = test::MaterialArea(piece.blocks());
  EXPECT_NEAR(before - after, 1.2 * 2.6, 0.3);
  // Once its lift has begun it is no longer in the list, and strokes leave it be.
  f.contact.LiftDetachedPieces();
  f.Frames(19);
  EXPECT_TRUE(f.contact.detachedPieces.empty());
  f.contact.Clip({20, -1}, {20, 2});
  EXPECT_EQ(test::MaterialArea(piece.blocks()), after);
}

TEST(BoardToolContact, ALiftedPieceFollowsItsTwoCurvesAndIsDestroyed) {
  test::ContactFixture f;
  // Travel linear in time, rise its square, so each frame shows which curve drove what.
  f.contact.pieceLiftHorizontalCurve = AnimationCurve::Linear(0, 0, 1, 1);
  f.contact.pieceLiftVerticalCurve = AnimationCurve({{.time = 0, .value = 0}, {.time = 1, .value = 1, .inTangent = 2}});
  Handle<WoodBoardDetachedPiece> piece = &f.CutOffTheBottomStrip();
  const Vector3 start = piece->transform().localPosition;
  EXPECT_EQ(start, f.board.transform().localPosition) << "shown where its material was";
  f.Frames(30);
  EXPECT_EQ(piece->transform().localPosition, start) << "the carve step lifts its pieces when it ends";
  f.contact.LiftDetachedPieces();
  f.Frames(18 + 42);
  const Vector3 moved = piece->transform().localPosition - start;
  const float t = -moved.x / 60;
  EXPECT_NEAR(t, 0.5f, 0.02f) << "half way after 0.7 of the 1.4 s";
  EXPECT_NEAR(moved.y, 15 * t * t, 0.01f);
  EXPECT_NEAR(moved.z, 0, 1e-4f) << "along the scene's -x";
  f.Frames(45);
  EXPECT_FALSE(piece) << "destroyed once the lift has ended";
}

TEST(BoardToolContact, TheLaserLiftsEachPieceAtOnceAwayFromTheCentre) {
  test::ContactFixture f(ToolContactFeedback::kWoodLaser);
  Handle<WoodBoardDetachedPiece> piece = &f.CutOffTheBottomStrip();
  const Vector3 start = piece->transform().localPosition;
  f.Frames(18 + 42);
  const Vector3 moved = piece->transform().localPosition - start;
  // The strip lies at the board's near edge (scene z -12): it goes toward -z.
  EXPECT_LT(moved.z, -20);
  EXPECT_NEAR(moved.x, 0, 1e-3f);
  EXPECT_GT(moved.y, 0);
  f.Frames(45);
  EXPECT_FALSE(piece);
}

TEST(BoardToolContact, TheCarveBuzzesWhileCuttingAndTheLaserPulses) {
  {
    test::ContactFixture f;
    for (int i = 0; i < 20; ++i) f.contact.UpdateHaptics(1.0f / 60, true);
    ASSERT_EQ(f.haptics.patterns.size(), 1u) << "one continuous buzz, started once";
    EXPECT_EQ(f.haptics.patterns[0], (std::vector<int64_t>{0, 1, 1, 1, 1}));
    EXPECT_EQ(f.haptics.repeats[0], 0);
    EXPECT_EQ(f.haptics.cancels, 0);
    f.contact.UpdateHaptics(1.0f / 60, false);
    EXPECT_EQ(f.haptics.cancels, 0) << "it outlives the last cutting stroke by 0.05 s";
    for (int i = 0; i < 3; ++i) f.contact.UpdateHaptics(1.0f / 60, false);
    EXPECT_EQ(f.haptics.cancels, 1);
    EXPECT_FALSE(f.contact.isVibrating);
    f.contact.UpdateHaptics(1.0f / 60, true);
    EXPECT_EQ(f.haptics.patterns.size(), 2u) << "a new cut starts it again";
  }
  {
    test::ContactFixture f(ToolContactFeedback::kWoodLaser);
    for (int i = 0; i < 60; ++i) f.contact.UpdateHaptics(1.0f / 60, true);
    EXPECT_TRUE(f.haptics.patterns.empty());
    // 15 ms pulses no closer than 0.035 s: every third frame at 60 frames a second.
    EXPECT_EQ(f.haptics.pulses, std::vector<int64_t>(20, OptionSetting::turningNormalVibrationMiliseconds));
    for (int i = 0; i < 60; ++i) f.contact.UpdateHaptics(1.0f / 60, false);
    EXPECT_EQ(f.haptics.pulses.size(), 20u) << "a stroke that changed nothing gives no pulse";
  }
  for (const ToolContactFeedback* row : {&ToolContactFeedback::kWoodCarve, &ToolContactFeedback::kWoodLaser}) {
    test::ContactFixture f(*row);
    OptionSetting::vibrateEnabled = false;
    for (int i = 0; i < 60; ++i) f.contact.UpdateHaptics(1.0f / 60, true);
    EXPECT_TRUE(f.haptics.patterns.empty() && f.haptics.pulses.empty()) << "vibration off";
    OptionSetting::vibrateEnabled = true;
  }
}

TEST(BoardToolContact, ChipsFlyOnlyWhileTheToolTouchesTheOutline) {
  test::ContactFixture carve;
  EXPECT_EQ(carve.ContactAt({15, 15}), 0);
  EXPECT_EQ(carve.contact.ChipsToEmit(5.0f / 60), 0) << "cutting air";
  EXPECT_GT(carve.ContactAt({0.2f, 15}), 0);
  EXPECT_EQ(carve.contact.ChipsToEmit(5.0f / 60), 1) << "trunc(16 * 0.083)";
  EXPECT_EQ(carve.contact.ChipsToEmit(0.5f), 8);
  EXPECT_EQ(carve.contact.ChipsToEmit(0), 0) << "a router standing still";
  test::ContactFixture laser(ToolContactFeedback::kWoodLaser);
  EXPECT_EQ(laser.ContactAt({15, 15}), 0);
  EXPECT_FALSE(laser.contact.ChipsPlaying());
  EXPECT_GT(laser.ContactAt({29.8f, 15}), 0);
  EXPECT_TRUE(laser.contact.ChipsPlaying());
  EXPECT_EQ(laser.contact.ChipsToEmit(0.5f), 0) << "the laser's chips play, they do not burst";
}

}  // namespace
}  // namespace ws
