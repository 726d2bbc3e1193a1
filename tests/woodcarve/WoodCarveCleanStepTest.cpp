#include <gtest/gtest.h>

#include <vector>

#include "CleanStepFixture.h"
#include "util/TouchUtility.h"

namespace ws::test {
namespace {

constexpr double kFullDust = 30.0 * 30.0;

class CleanStepTest : public ::testing::Test, protected CleanStepFixture {
 protected:
  CleanStepTest() { Wait(1.2f); }  // the sander has slid in
};

TEST_F(CleanStepTest, BeginsWithTheWholeDustTheSanderAtRestAndNoFinish) {
  EXPECT_NEAR(DustArea(), kFullDust, 1e-6);
  EXPECT_EQ(points.count, 100);
  EXPECT_EQ(points.clipCount, 0);
  EXPECT_FALSE(FinishShown());
  EXPECT_TRUE(view->IsShowing());
  const Vector3 rest = sander->transform().localPosition;
  EXPECT_NEAR(glm::distance(rest, Vector3(8, 3.5f, -21)), 0, 1e-4f);
}

TEST_F(CleanStepTest, FinishShowsOnTheFrameTheLastCheckPointIsPassedAndNotBefore) {
  // Every row but the last: far from clean, and no finish.
  std::vector<Vector2> path = EveryRow();
  const std::vector<Vector2> lastRow(path.end() - 2, path.end());
  path.resize(path.size() - 2);
  Drag(path);
  EXPECT_EQ(points.clipCount, 90);
  EXPECT_FALSE(FinishShown());
  EXPECT_LT(DustArea(), kFullDust * 0.5);

  // The last row, watched frame by frame.
  Input::FingerDown(0, FingerFor(lastRow[0]));
  Frame();
  int shownAt = -1, clearAt = -1;
  for (int k = 1; k <= 40 && shownAt < 0; ++k) {
    const Vector2 a = FingerFor(lastRow[0]), b = FingerFor(lastRow[1]);
    Input::FingerMove(0, a + (b - a) * (static_cast<float>(k) / 40));
    Frame();
    if (points.IsClear() && clearAt < 0) clearAt = k;
    if (FinishShown()) shownAt = k;
    if (!points.IsClear()) {
      EXPECT_FALSE(FinishShown()) << k;
    }
  }
  EXPECT_GT(clearAt, 0);
  EXPECT_EQ(shownAt, clearAt);
  Input::FingerUp(0, FingerFor(lastRow[1]));
  Frame();
  EXPECT_TRUE(FinishShown());
}

TEST_F(CleanStepTest, ResetBringsBackTheDustAndTheCheckPointsAndHidesFinish) {
  Drag(EveryRow());
  ASSERT_TRUE(points.IsClear());
  ASSERT_TRUE(FinishShown());
  const Vector3 sanderBefore = sander->transform().localPosition;

  view->ResetState();
  EXPECT_NEAR(DustArea(), kFullDust, 1e-6);
  EXPECT_EQ(points.clipCount, 0);
  EXPECT_FALSE(FinishShown());
  EXPECT_EQ(sander->transform().localPosition, sanderBefore);
  // The fresh collection has to be cleared anew, and shows finish again.
  Drag(EveryRow());
  EXPECT_TRUE(points.IsClear());
  EXPECT_TRUE(FinishShown());
  // Twice over: the snapshot is not used up.
  view->ResetState();
  EXPECT_NEAR(DustArea(), kFullDust, 1e-6);
}

TEST_F(CleanStepTest, AFastSweepWipesTheWholeWayTheSanderWent) {
  // The finger jumps across the board in one frame; the sander follows in big strides.
  Input::FingerDown(0, FingerFor({1.5f, 15}));
  Frame(30);
  Input::FingerMove(0, FingerFor({28.5f, 15}));
  Frame(40);
  Input::FingerUp(0, FingerFor({28.5f, 15}));
  Frame();
  // Both rows beside the line (1.5 away) are passed all along it.
  for (int i = 0; i < 10; ++i)
    for (int j : {4, 5}) EXPECT_TRUE(points.clipBuffers[static_cast<size_t>(i + 10 * j)]) << i << ", " << j;
}

TEST_F(CleanStepTest, ATouchBeginningOnTheInterfaceNeverSandsEvenDraggedOverTheBoard) {
  for (const char* name : {"buttonReset", "buttonFinish"}) {
    SCOPED_TRACE(name);
    SceneObject& button = std::string(name) == "buttonReset" ? view->buttonReset->sceneObject()
                                                             : view->buttonFinish->sceneObject();
    button.SetActive(true);
    const auto rect = ScreenRect(button);
    ASSERT_TRUE(rect);
    DragFrom(rect->center(), EveryRow(), 6);
    EXPECT_NEAR(DustArea(), kFullDust, 1e-6);
    EXPECT_EQ(points.clipCount, 0);
    EXPECT_FALSE(step.isSanding);
    EXPECT_EQ(sander->rotateSpeed, 0);
    EXPECT_TRUE(step.isFirstTouchValid);  // the next touch may sand
  }
  view->SetFinishButtonEnabled(false);
  const std::vector<Vector2> stroke{{5, 5}, {25, 5}};
  Drag(stroke);
  EXPECT_LT(DustArea(), kFullDust);
}

TEST_F(CleanStepTest, WipedDustRaisesNoCloudButStillMarksTheCheckPoints) {
  // One touch: wipe a band three strokes wide, and come to rest inside it.
  Vector2 at{1.5f, 2.5f};
  Input::FingerDown(0, FingerFor(at));
  Frame(21);
  bool played = false;
  const auto moveTo = [&](Vector2 to) {
    for (int k = 1; k <= 40; ++k) {
      Input::FingerMove(0, FingerFor(at + (to - at) * (static_cast<float>(k) / 40)));
      Frame();
      played = played || cloud->isPlaying();
    }
    at = to;
    Frame(20);
  };
  for (Vector2 to : {Vector2{28.5f, 2.5f}, Vector2{28.5f, 4.5f}, Vector2{1.5f, 4.5f}, Vector2{1.5f, 6.5f},
                     Vector2{28.5f, 6.5f}, Vector2{28.5f, 4.5f}, Vector2{14, 4.5f}})
    moveTo(to);
  ASSERT_TRUE(played);
  Frame(30);
  ASSERT_FALSE(cloud->isPlaying());
  const double area = DustArea();

  // Back and forth inside the band, over fresh check points: no dust there, so no cloud.
  points.Spawn();
  played = false;
  const size_t pulses = haptics.pulses.size();
  moveTo({24, 4.5f});
  moveTo({6, 4.5f});
  Input::FingerUp(0, FingerFor(at));
  Frame();
  EXPECT_FALSE(played);
  EXPECT_EQ(haptics.pulses.size(), pulses);
  EXPECT_EQ(DustArea(), area);
  // Yet the points on the line, x 4.5 .. 25.5, are passed.
  EXPECT_EQ(points.clipCount, 8);
}

TEST_F(CleanStepTest, SandingRaisesTheCloudWithItsPulsesAndBothStopAQuarterSecondAfterTheLastWipe) {
  Input::FingerDown(0, FingerFor({3, 15}));
  Frame(20);
  haptics.pulses.clear();
  for (int k = 1; k <= 30; ++k) {
    Input::FingerMove(0, FingerFor({3.0f + 0.8f * static_cast<float>(k), 15}));
    Frame();
  }
  EXPECT_TRUE(cloud->isPlaying());
  // Half a second of wiping: a 20 ms pulse every 0.05 s.
  EXPECT_GE(haptics.pulses.size(), 9u);
  EXPECT_LE(haptics.pulses.size(), 11u);
  for (int64_t ms : haptics.pulses) EXPECT_EQ(ms, 20);
  // The finger holds still; the sander settles, and its last wipe is the last frame it moved more than 0.05.
  Vector3 before = sander->transform().localPosition;
  int lastWipe = 0;
  for (int k = 1; k <= 60; ++k) {
    Frame();
    const Vector3 now = sander->transform().localPosition;
    if (glm::distance(now, before) > 0.05f) lastWipe = k;
    before = now;
    if (k == lastWipe + 14) {
      EXPECT_TRUE(cloud->isPlaying()) << k;
    }
    if (k == lastWipe + 16) {
      EXPECT_FALSE(cloud->isPlaying()) << k;
    }
  }
  EXPECT_FALSE(cloud->isPlaying());
  const size_t pulses = haptics.pulses.size();
  Wait(0.5f);
  EXPECT_EQ(haptics.pulses.size(), pulses);
  Input::FingerUp(0, FingerFor({27, 15}));
  Frame();

  // Vibration off: the cloud plays, nothing buzzes.
  OptionSetting::vibrateEnabled = false;
  const std::vector<Vector2> stroke{{3, 25}, {27, 25}};
  Drag(stroke);
  EXPECT_EQ(haptics.pulses.size(), pulses);
}

TEST_F(CleanStepTest, ReleasedTheSanderClosesATenthOfTheWayHomeEachFrameNeverPast) {
  Input::FingerDown(0, FingerFor({15, 15}));
  Frame();
  Wait(0.5f);
  Input::FingerUp(0, FingerFor({15, 15}));
  const Vector3 home = step.sanderStartPosition;
  Vector3 before = sander->transform().localPosition;
  Frame();  // the release is seen; the sander starts back this frame
  for (int k = 0; k < 120; ++k) {
    const Vector3 now = sander->transform().localPosition;
    EXPECT_NEAR(glm::distance(now, home), 0.9f * glm::distance(before, home), 1e-3f) << k;
    // Straight back along the line home.
    EXPECT_LE(glm::dot(now - home, before - home), glm::length(now - home) * glm::length(before - home) + 1e-3f);
    before = now;
    Frame();
  }
  EXPECT_FALSE(sander->isRotating);
}

TEST_F(CleanStepTest, FinishSlidesTheSanderOffAndCompletesASecondLater) {
  view->Finish();
  EXPECT_FALSE(dustObject.activeSelf());
  EXPECT_FALSE(view->IsShowing());
  EXPECT_FALSE(step.isCompleted);
  // A finger on the board meanwhile neither spins the sander nor holds it back.
  Input::FingerDown(0, FingerFor({15, 15}));
  Wait(0.5f);
  EXPECT_FALSE(sander->isRotating);
  Input::FingerUp(0, FingerFor({15, 15}));
  Wait(0.4f);
  EXPECT_FALSE(step.isCompleted);
  Wait(0.2f);
  EXPECT_TRUE(step.isCompleted);
  // It left to the side it rested on (x 8 > 0).
  Frame();
  EXPECT_EQ(level.stepIndex, 1);
  EXPECT_NEAR(sander->transform().localPosition.x, 100, 1e-3f);
  // A second finish changes nothing.
  view->Finish();
  EXPECT_EQ(level.stepIndex, 1);
}

TEST_F(CleanStepTest, SpawnSanderReplacesTheSanderAndRefusesATemplateWithoutOne) {
  Handle<SanderTool> old(sander);
  const Vector3 at = sander->transform().localPosition;
  // A template that builds no sander: the old one stays, and so does the step's hold on it.
  step.SpawnSander([](Scene& s, Transform* parent) -> SceneObject& { return s.CreateObject("Empty", parent); });
  step.SpawnSander(Template{});
  Frame();
  EXPECT_TRUE(old);
  EXPECT_EQ(step.sanderTool.Get(), old.Get());
  EXPECT_FALSE(scene.Find("Empty"));

  step.SpawnSander([](Scene& s, Transform* parent) -> SceneObject& {
    SceneObject& o = s.CreateObject("sander_1", parent);
    o.AddComponent<SanderTool>();
    return o;
  });
  Frame();
  EXPECT_FALSE(old);
  ASSERT_TRUE(step.sanderTool);
  EXPECT_EQ(step.sanderTool->sceneObject().name, "sander_1");
  EXPECT_EQ(step.sanderTool->transform().parent(), &stepObject.transform());
  // It slides in from the side the old one stood on, to the rest.
  EXPECT_GT(step.sanderTool->transform().localPosition.x, at.x);
  Wait(1.1f);
  EXPECT_NEAR(glm::distance(step.sanderTool->transform().localPosition, step.sanderStartPosition), 0, 1e-3f);
  // And it is the one that sands.
  const std::vector<Vector2> stroke{{5, 15}, {25, 15}};
  Drag(stroke);
  EXPECT_GT(points.clipCount, 0);
}

// The sander wipes only where it is drawn: a touch during its slide-in takes it out of the slide.
TEST(CleanStepSlide, ATouchDuringTheSlideInTakesTheSanderToTheFingerAtOnce) {
  CleanStepFixture f;
  f.Wait(0.2f);
  ASSERT_LT(f.sander->transform().localPosition.x, -20);  // still sliding in from x -100, the side it stood on
  const Vector2 c{15, 15};
  Input::FingerDown(0, f.FingerFor(c));
  Vector2 lastClip = f.cutter.currentPosition;
  int clips = 0;
  for (int k = 0; k < 40; ++k) {
    f.Frame();
    // Every clip is centred where the sander stands once the frame is done.
    const Vector3 at = f.sander->transform().localPosition;
    if (f.cutter.currentPosition != lastClip) {
      ++clips;
      EXPECT_NEAR(glm::distance(f.cutter.currentPosition, f.step.ToClippingCoordinate(at)), 0, 1e-3f) << k;
    }
    lastClip = f.cutter.currentPosition;
  }
  EXPECT_GT(clips, 5);
  EXPECT_NEAR(glm::distance(f.step.ToClippingCoordinate(f.sander->transform().localPosition), c), 0, 0.05f);
  Input::FingerUp(0, f.FingerFor(c));
  f.Frame();
}

// The hint shows a second into the first clean step of a run, and goes as soon as the sander spins.
TEST(CleanStepHint, ShowsOnlyInTheFirstCleanStepOfARunUntilTheSanderSpins) {
  {
    CleanStepFixture first;
    SwipeHint& hint = *first.view->tutorialSwipe;
    EXPECT_FALSE(hint.IsShown());
    first.Wait(0.9f);
    EXPECT_FALSE(hint.IsShown());
    first.Wait(0.2f);
    EXPECT_TRUE(hint.IsShown());
    first.Wait(2);
    EXPECT_TRUE(hint.IsShown());  // still there until the player sands
    Input::FingerDown(0, first.FingerFor({15, 15}));
    first.Frame();
    EXPECT_FALSE(hint.IsShown());
    first.Wait(0.5f);
    EXPECT_FALSE(hint.sceneObject().activeSelf());
    Input::FingerUp(0, first.FingerFor({15, 15}));
    first.Frame();
  }
  // The next level of the same run: no hint.
  CleanStepFixture second(/*freshProcess=*/false);
  EXPECT_EQ(WoodCarveCleanStep::sessionPlayTimeCount, 2);
  second.Wait(3);
  EXPECT_FALSE(second.view->tutorialSwipe->IsShown());
  // A new launch shows it again.
  CleanStepFixture relaunched;
  relaunched.Wait(1.1f);
  EXPECT_TRUE(relaunched.view->tutorialSwipe->IsShown());
}

}  // namespace
}  // namespace ws::test
