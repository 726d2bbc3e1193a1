#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "LaserFixture.h"
#include "../board/ContactFixture.h"
#include "level/ChipParticles.h"
#include "progress/OptionSetting.h"
#include "board/RouterPath.h"
#include "engine/Shader.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/PolygonExtension.h"

namespace ws {
namespace {

using test::LaserFixture;

// Distance from `p` to the closed ring `ring` (its last point repeating the first, or not).
float DistanceToRing(Vector2 p, const std::vector<Vector2>& ring) {
  float best = 1e9f;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
    const Vector2 ab = b - a;
    const float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::length(a + ab * t - p));
  }
  return best;
}

bool Inside(Vector2 p, const std::vector<Vector2>& ring) {
  bool in = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
        p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
      in = !in;
  return in;
}

TEST(WoodLaserCut, TheBoardHasRoundedCornersAndTheGuideLineIsDrawnAtTwentyUnitsASecond) {
  LaserFixture f;
  // A corner of the 30 x 30 board is cut round with a radius of 30 / 8: the very corner
  // is gone, the middle of an edge is not.
  const auto hit = [&](Vector2 from, Vector2 to) {
    return static_cast<bool>(Physics2D::Raycast(from, to - from, glm::length(to - from), f.step.woodLayerMask));
  };
  EXPECT_FALSE(hit({-1, -1}, {0.5f, 0.5f}));
  EXPECT_TRUE(hit({-1, -1}, {2, 2}));
  EXPECT_TRUE(hit({15, -1}, {15, 0.5f}));

  const int upper = Shader::PropertyToID("_UpperBound");
  ASSERT_GT(f.step.lineMeshTotalLength, 5);
  EXPECT_EQ(f.step.lineMeshTotalLength, std::round(f.step.lineMeshTotalLength));
  EXPECT_EQ(f.lineMaterial->GetFloat(upper), 0);
  f.Frames(75);  // the board's 1.25 s
  const float first = f.lineMaterial->GetFloat(upper);
  f.Frames(30);
  EXPECT_NEAR(f.lineMaterial->GetFloat(upper) - first, 20 * 0.5f, 0.4f);
  EXPECT_FALSE(f.step.touchEnabled);
  f.UntilReady();
  EXPECT_FLOAT_EQ(f.lineMaterial->GetFloat(upper), f.step.lineMeshTotalLength);
  EXPECT_TRUE(f.laserController.IsActive());
  EXPECT_NEAR(glm::length(Vector3(f.cutter.transform().localPosition) - f.step.laserStartPosition), 0, 1e-3f);
}

TEST(WoodLaserCut, GuideLineLiesOutsideTheShapeAtItsDistance) {
  struct Case {
    const char* name;
    std::string level;
  };
  std::vector<Case> cases = {{"disc, counter-clockwise", test::PolygonLevel(40, 0.7f)},
                             {"disc, clockwise", test::PolygonLevel(40, 0.7f, true)},
                             {"hexagon", test::PolygonLevel(6, 0.8f)}};
  for (const auto& entry : std::filesystem::directory_iterator(std::string(WOODSHOP_ASSETS_DIR) + "/levels/woodlaser"))
    cases.push_back({"shipped", ""}), cases.back().level = entry.path().string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (" " + (c.level.size() < 200 ? c.level : std::string())));
    const auto level = c.level.front() == '{' ? LevelProperty::Parse(c.level, c.name) : LevelProperty::Load(c.level);
    ASSERT_TRUE(level);
    const std::vector<Vector2> shape = RouterPath::ShapePoints(level->points, level->TargetScale());
    const std::vector<Vector2> guide = WoodLaserCutStep::CalculateExternalLine(shape, 0.15f, 1);
    ASSERT_EQ(guide.size(), shape.size() - 1);
    std::vector<Vector2> ring(shape.begin(), shape.end() - 1);
    for (size_t i = 0; i < guide.size(); ++i) {
      EXPECT_FALSE(Inside(guide[i], ring)) << "point " << i;
      // Each point moves 0.15 from its own; the outline's nearest edge is no farther.
      EXPECT_NEAR(glm::length(guide[i] - ring[i]), 0.15f, 1e-4f) << "point " << i;
      EXPECT_LE(DistanceToRing(guide[i], ring), 0.15f + 1e-4f) << "point " << i;
      EXPECT_GT(DistanceToRing(guide[i], ring), 0.02f) << "point " << i;
    }
  }
}

TEST(WoodLaserCut, ExternalLineOfASquareMovesEachCornerOutAlongItsBisector) {
  // Clockwise square, closed; the zero-length closing neighbour is skipped as the outline loops.
  const std::vector<Vector2> square = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const auto out = WoodLaserCutStep::CalculateExternalLine(square, 0.15f, 1);
  ASSERT_EQ(out.size(), 4u);
  const float d = 0.15f / std::sqrt(2.0f);
  EXPECT_NEAR(out[0].x, -d, 1e-5f);
  EXPECT_NEAR(out[0].y, -d, 1e-5f);
  EXPECT_NEAR(out[2].x, 1 + d, 1e-5f);
  EXPECT_NEAR(out[2].y, 1 + d, 1e-5f);
  // Two repeated points give no direction: that point stays.
  const auto same = WoodLaserCutStep::CalculateExternalLine({{2, 2}, {2, 2}, {2, 2}}, 0.15f, 0);
  for (const Vector2& p : same) EXPECT_EQ(p, Vector2(2, 2));
  EXPECT_TRUE(WoodLaserCutStep::CalculateExternalLine({}, 0.15f, 1).empty());
}

TEST(WoodLaserCut, AFirstTouchNeverMovesTheLaserOnlyMotionAfterItDoes) {
  LaserFixture f;
  f.UntilReady();
  const Vector2 start = f.Cutter();
  // Down far from the laser, held still: nothing moves.
  Input::FingerDown(0, {700, 100});
  f.Frames(10);
  EXPECT_EQ(f.Cutter(), start);
  // Within the speed window, the laser's spot on the board moves by the finger's screen motion,
  // wherever the finger is.
  const Vector2 before = f.SpotOnScreen();
  Vector2 finger{700, 100};
  const Vector2 perFrame = f.ScreenDeltaTo(start + Vector2(0.13f, 0.05f));
  for (int i = 0; i < 10; ++i) {
    finger += perFrame;
    Input::FingerMove(0, finger);
    f.Frames(1);
  }
  EXPECT_NEAR(glm::length(f.SpotOnScreen() - before - perFrame * 10.0f), 0, 1.0f);
  Input::FingerUp(0, finger);
  f.Frames(2);
  // A new touch elsewhere again starts where the laser is.
  const Vector2 there = f.Cutter();
  Input::FingerDown(0, {50, 750});
  f.Frames(3);
  EXPECT_EQ(f.Cutter(), there);
}

TEST(WoodLaserCut, TheLaserKeepsToItsSpeedWindow) {
  struct Case {
    const char* name;
    float asked;     // units a second the finger asks of the laser
    float expected;  // units a second the laser goes
  };
  const Case cases[] = {{"inside the window", 8, 8}, {"too fast is cut to the top", 30, 12}, {"at the top", 11.9f, 11.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaserFixture f;
    f.UntilReady();
    const Vector2 start = f.Cutter();
    f.Drag({0, 0});
    for (int i = 0; i < 30; ++i) f.Drag(f.ScreenDeltaTo(f.Cutter() + Vector2(c.asked * LaserFixture::kDt, 0)));
    EXPECT_NEAR(glm::length(f.Cutter() - start), c.expected * 30 * LaserFixture::kDt, 0.03f * c.expected);
  }
  // Slower than 4 a second is held back until the finger's motion adds up to more.
  LaserFixture f;
  f.UntilReady();
  const Vector2 start = f.Cutter();
  f.Drag({0, 0});
  const Vector2 slow = f.ScreenDeltaTo(start + Vector2(1.5f * LaserFixture::kDt, 0));
  f.Drag(slow);
  EXPECT_EQ(f.Cutter(), start);
  f.Drag(slow);
  EXPECT_EQ(f.Cutter(), start);
  f.Drag(slow);  // three frames' motion: 4.5 a second's worth of one frame
  EXPECT_NEAR(f.Cutter().x - start.x, 4.5f * LaserFixture::kDt, 0.01f);
}

TEST(WoodLaserCut, TheFinishButtonShowsInTheFrameTheCutReachesTen) {
  LaserFixture f;
  f.UntilReady();
  // Down onto the board from the laser's start, then across it: cutting all the way.
  const Vector2 target = f.contact.offset + Vector2(-12, 4);
  f.Drag({0, 0});
  int shownAt = -1, reachedAt = -1;
  for (int frame = 0; frame < 600 && shownAt < 0; ++frame) {
    const Vector2 to = f.Cutter() + glm::normalize(target - f.Cutter()) * (10.0f * LaserFixture::kDt);
    f.Drag(f.ScreenDeltaTo(to));
    if (f.step.snapModeMoveDistance >= 10 && reachedAt < 0) reachedAt = frame;
    if (f.view.FinishButtonEnabled() && shownAt < 0) shownAt = frame;
    if (reachedAt < 0) EXPECT_FALSE(f.view.FinishButtonEnabled()) << "frame " << frame;
  }
  EXPECT_GE(reachedAt, 0);
  EXPECT_EQ(shownAt, reachedAt);
  // Past 10 the count stops where it reached.
  const float reached = f.step.snapModeMoveDistance;
  f.DragTo(f.contact.offset + Vector2(-12, -4), 10);
  EXPECT_EQ(f.step.snapModeMoveDistance, reached);
}

TEST(WoodLaserCut, CuttingThroughAirNeverCounts) {
  LaserFixture f;
  f.UntilReady();
  // From the start (off the board, below its near edge) sideways, never touching it.
  f.DragTo(f.Cutter() + Vector2(8, 0), 10);
  EXPECT_EQ(f.step.snapModeMoveDistance, 0);
  EXPECT_EQ(f.contact.cutterTrigger->triggerCount, 0);
  EXPECT_FALSE(f.step.cutThisFrame);
}

TEST(WoodLaserCut, BeamLengthFollowsTheCutterAndReachesIntoTheCutOutOfContact) {
  LaserFixture f;
  f.UntilReady();
  f.step.SetCutterPos(f.contact.WorldToClipSpace({0, 0, 0}));
  EXPECT_NEAR(f.step.laserLength, 14, 1e-4f);
  const float a = 20 * std::numbers::pi_v<float> / 180;
  const Vector3 head = f.laserObject.transform().localPosition;
  EXPECT_NEAR(head.y, 3.25f + 14 * std::cos(a), 1e-3f);
  EXPECT_NEAR(head.z, 14 * std::sin(a), 1e-3f);
  f.Frames(3);
  ASSERT_EQ(f.contact.cutterTrigger->triggerCount, 0);  // the board's middle has no outline
  EXPECT_NEAR(f.laserController.beam->transform().localScale.z, (14 + 3.054001f) / 15, 1e-5f);
  f.step.SetCutterPos(f.contact.WorldToClipSpace({0, 0, -30}));
  EXPECT_NEAR(f.step.laserLength, 20, 1e-4f);
  f.step.SetCutterPos(f.contact.WorldToClipSpace({0, 0, 25}));
  EXPECT_NEAR(f.step.laserLength, 8, 1e-4f);
  // On the board's edge it touches material: the beam is its plain length.
  f.step.SetCutterPos({15, 0});
  f.Frames(3);
  ASSERT_GT(f.contact.cutterTrigger->triggerCount, 0);
  EXPECT_NEAR(f.laserController.beam->transform().localScale.z, f.step.laserLength / 15, 1e-5f);
}

TEST(WoodLaserCut, SnapsOntoTheGuideLineOnlyWhenARayFindsTheOutline) {
  // A straight guide line along the board's near edge (clip y = 0, straight for x in 5 .. 25),
  // and the laser run sideways beside it.
  struct Case {
    const char* name;
    float lineY;
    float laserY;
    bool snaps;
  };
  const Case cases[] = {
      {"near the line, the board's edge within reach beyond it", -0.15f, -0.3f, true},
      {"near the line, only air within reach", -3.0f, -3.15f, false},
      {"too far from the line", -0.15f, -0.4f, false},
      {"near the line from the board's side", -0.05f, 0.1f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaserFixture f;
    f.UntilReady();
    const std::vector<Vector2> line = {{-20, c.lineY}, {50, c.lineY}};
    f.step.edgeCollider2D->SetPoints(line);
    f.step.edgeCollider2D->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(glm::length(f.step.ClosestPositionToShape({10, c.laserY}) - Vector2(10, c.lineY)), 0, 1e-5f);
    f.step.SetCutterPos({10, c.laserY});
    f.Frames(2);
    f.Drag({0, 0});
    f.Drag(f.ScreenDeltaTo({10.07f, c.laserY}));
    EXPECT_NEAR(f.Cutter().y, c.snaps ? c.lineY : c.laserY, 1e-3f);
  }
}

TEST(WoodLaserCut, ResetRestoresTheBoardAndCountsAgainFromZero) {
  LaserFixture f;
  f.UntilReady();
  const auto before = f.terrain.GetPolygonData();
  f.DragTo(f.contact.offset + Vector2(-12, 4), 11);
  ASSERT_GE(f.step.snapModeMoveDistance, 10);
  ASSERT_TRUE(f.view.FinishButtonEnabled());
  EXPECT_NE(f.terrain.GetPolygonData().data, before.data);
  f.Lift();
  f.step.OnReset();
  EXPECT_EQ(f.terrain.GetPolygonData().data, before.data);
  EXPECT_EQ(f.step.snapModeMoveDistance, 0);
  EXPECT_TRUE(f.view.FinishButtonEnabled());  // the button keeps its state
  EXPECT_NEAR(glm::length(f.cutter.transform().localPosition - f.step.laserStartPosition), 0, 1e-3f);
  // And the laser cuts again from its start.
  f.DragTo(f.contact.offset + Vector2(0, 2), 10);
  EXPECT_GT(f.step.snapModeMoveDistance, 0);
}

TEST(WoodLaserCut, FinishEndsTheStepOnceAndTheLaserLeaves) {
  LaserFixture f;
  f.UntilReady();
  f.view.Finish();  // no advert in a test: at once
  EXPECT_FALSE(f.step.touchEnabled);
  EXPECT_FALSE(f.viewObject.activeSelf());
  EXPECT_FALSE(f.lineObject.activeSelf());
  EXPECT_FALSE(f.laserController.IsActive());
  f.step.OnFinish();  // a second tap before the step is done changes nothing
  f.Frames(70);
  EXPECT_TRUE(f.step.isCompleted);
  EXPECT_FALSE(f.laserObject.activeSelf());
  EXPECT_NEAR(f.cutter.transform().localPosition.x, f.step.laserHiddenPosition.x, 1e-3f);
  EXPECT_EQ(f.handler.stepIndex, f.handler.stepCount);
}

TEST(WoodLaserCut, SwipeHintWaitsForTheFingerToLeaveAndGoesWhenItTouches) {
  LaserFixture f;
  f.UntilReady();
  SwipeHint& hint = *f.view.tutorialSwipe;
  EXPECT_FALSE(hint.IsShown());
  Input::FingerDown(0, {400, 400});
  f.Frames(90);
  EXPECT_FALSE(hint.IsShown());  // held down past the wait: not shown
  Input::FingerUp(0, {400, 400});
  f.Frames(2);
  EXPECT_TRUE(hint.IsShown());
  Input::FingerDown(0, {400, 400});
  f.Frames(2);
  EXPECT_FALSE(hint.IsShown());
  Input::FingerUp(0, {400, 400});
  f.Frames(120);
  EXPECT_FALSE(hint.IsShown());  // once gone it stays gone
}

TEST(WoodLaserCut, SpawnLaserKeepsTheSameHeadAndHandsItsPlaceToANewOne) {
  LaserFixture f;
  f.UntilReady();
  int built = 0;
  const Template make = [&built](Scene& s, Transform* parent) -> SceneObject& {
    ++built;
    SceneObject& o = s.CreateObject("made", parent);
    auto& head = o.AddComponent<LaserController>();
    head.beam = &s.CreateObject("Beam", &o.transform());
    return o;
  };
  f.step.SpawnLaser(make, "laser_0");
  EXPECT_EQ(built, 0);
  const Vector3 at = f.laserObject.transform().position();
  f.step.SpawnLaser(make, "laser_2");
  ASSERT_EQ(built, 1);
  ASSERT_TRUE(f.step.laser);
  EXPECT_EQ(f.step.laser->GetId(), "laser_2");
  EXPECT_NEAR(glm::length(f.step.laser->transform().position() - at), 0, 1e-4f);
  EXPECT_TRUE(f.step.laser->IsActive());
  f.Frames(1);
  // The old head is gone; the new one follows the cutter.
  f.DragTo(f.Cutter() + Vector2(1, 0), 8);
  EXPECT_GT(glm::length(f.step.laser->transform().position() - at), 0.5f);
}

TEST(WoodLaserLevel, ListsItsStepsFromItsTableAndDumpsTheCut) {
  LaserFixture f;
  EXPECT_EQ(f.handler.stepCount, 1);
  EXPECT_EQ(f.handler.steps[0].Get(), &f.step);
  EXPECT_EQ(f.view.finishPosition, "woodlaser_cut_done");
  EXPECT_EQ(f.view.resetPosition, "woodlaser_cut_reset");
  EXPECT_EQ(f.step.levelProperty, f.handler.levelProperty);
  const auto d = f.handler.Dump();
  EXPECT_EQ(d["mode"], "woodlaser");
  EXPECT_EQ(d["board"], "disc");
  EXPECT_EQ(d["cut"], 0);
}

TEST(WoodLaserCut, CuttingPulsesAndPlaysTheEmbersAirDoesNeither) {
  struct Case {
    const char* name;
    bool vibrate;
    // From the laser's start (off the board), clip space; clear of the block seams,
    // where a cut that keeps every count reports no change.
    Vector2 to;
    bool cuts;
  };
  const Case cases[] = {{"onto the board", true, {16.5f, 6}, true},
                        {"through the air beside it", true, {24, -2}, false},
                        {"onto the board, vibration off", false, {16.5f, 6}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaserFixture f;
    test::RecordedHaptics haptics;
    Haptics::SetCurrent(&haptics);
    OptionSetting::vibrateEnabled = c.vibrate;
    auto& embers = f.scene.CreateObject("Embers").AddComponent<ChipParticles>();
    f.step.peerVfx = &embers;
    f.UntilReady();
    bool played = false;
    const Vector2 target = c.to;
    int frames = 0;
    // Within a frame's least move of the target it stops (a shorter move would wait).
    for (; frames < 400 && glm::length(target - f.Cutter()) > 0.1f; ++frames) {
      f.DragTo(f.Cutter() + (target - f.Cutter()) * std::min(1.0f, 0.15f / glm::length(target - f.Cutter())), 9, 1);
      played = played || embers.isPlaying();
    }
    EXPECT_EQ(played, c.cuts);
    const size_t pulses = haptics.pulses.size();
    if (c.cuts && c.vibrate) {
      // About 53 frames of cutting; pulses keep their interval of two frames and more.
      EXPECT_LT(frames, 60);
      EXPECT_GT(pulses, 10u);
      EXPECT_LE(pulses, static_cast<size_t>(frames) / 2);
      for (int64_t ms : haptics.pulses) EXPECT_EQ(ms, OptionSetting::turningNormalVibrationMiliseconds);
    } else {
      EXPECT_EQ(pulses, 0u);
    }
    f.Lift();
    Haptics::SetCurrent(nullptr);
  }
}

TEST(WoodLaserLevel, LeavesNothingBehindWhenItsObjectsGo) {
  LaserFixture f;
  f.UntilReady();
  f.DragTo(f.contact.offset + Vector2(-12, 4), 11);
  const auto stays = [&] {
    int n = 0;
    for (const auto& o : f.scene.objects()) n += o->name == "COL" || o->name == "CutterTrigger";
    return n;
  };
  EXPECT_EQ(stays(), 2);
  f.scene.Destroy(f.levelObject);
  f.Frames(2);
  EXPECT_EQ(stays(), 0);
}

}  // namespace
}  // namespace ws
