#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Camera.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/PolygonExtension.h"
#include "progress/OptionSetting.h"
#include "level/ChipParticles.h"
#include "woodturning/Chisel.h"
#include "woodturning/ChiselClipPolygon.h"
#include "geometry/MathExtension.h"
#include "woodturning/ChiselLibrary.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/PeelParticleCollision.h"
#include "woodturning/TurningSandbox.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"

namespace ws {
namespace {

const std::filesystem::path kAssets = WOODSHOP_ASSETS_DIR;

std::vector<Vector2> Float(const IntPolygon& p) { return PolygonExtension::ToVector2List(p); }

// --- The swept blade -------------------------------------------------------

TEST(ChiselClipPolygonTest, SquareBladeSweptSidewaysIsItsHull) {
  ChiselClipPolygon blade;
  float top = -1e9f;
  blade.Initialize({{-0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {-0.5f, 1}}, top);
  EXPECT_EQ(top, 1.0f);
  blade.BuildClipPolygon({0, 0}, {2, 0});
  // Moving right: the leading (right) side at the end, the trailing (left) side at the start;
  // the corners where they meet stay as points on the straight edges.
  const std::vector<Vector2> expected{{-0.5f, 0}, {1.5f, 0}, {2.5f, 0}, {2.5f, 1}, {0.5f, 1}, {-0.5f, 1}};
  EXPECT_EQ(Float(blade.clipPolygon), expected);
}

TEST(ChiselClipPolygonTest, DiagonalSweepCoversBothEndsAndIsCounterClockwise) {
  ChiselClipPolygon blade;
  float top = 0;
  blade.Initialize({{-0.1f, 0}, {0.1f, 0}, {0.1f, 0.2f}, {-0.1f, 0.2f}}, top);
  blade.BuildClipPolygon({0, 0}, {1, 1});
  const auto ring = Float(blade.clipPolygon);
  ASSERT_EQ(ring.size(), 6u);
  float area = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
    area += a.x * b.y - b.x * a.y;
  }
  EXPECT_GT(area, 0);
  // One blade square plus the band it sweeps (0.2 * sqrt(2) wide across a sqrt(2) travel).
  EXPECT_NEAR(area * 0.5f, 0.04f + 0.4f, 1e-3f);
}

TEST(ChiselClipPolygonTest, ColliderOffsetAndObjectPositionAreInTheBase) {
  ManualClock clock;
  Scene scene(clock);
  SceneObject& root = scene.CreateObject("Chisel");
  SceneObject& child = scene.CreateObject("Blade", &root.transform());
  child.transform().localPosition = {1, 2, 5};
  auto& collider = child.AddComponent<PolygonCollider2D>();
  collider.offset = {0.5f, 0};
  const std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  collider.SetPath(0, square);
  ChiselClipPolygon blade;
  float top = -1e9f;
  blade.Initialize(collider, top);
  EXPECT_EQ(blade.basePolygon, (std::vector<Vector2>{{1.5f, 2}, {2.5f, 2}, {2.5f, 3}, {1.5f, 3}}));
  EXPECT_EQ(top, 3.0f);
}

// --- The chisel on the lathe -----------------------------------------------

class FakeHaptics : public Haptics {
 public:
  bool IsInitialized() const override { return true; }
  void Cancel() override {}
  void Vibrate(int64_t ms) override { pulses.push_back(ms); }
  void VibratePattern(std::span<const int64_t>, int) override {}
  std::vector<int64_t> pulses;
};

class ChiselOnLathe : public ::testing::Test {
 protected:
  void SetUp() override {
    sandbox = std::make_unique<TurningSandbox>(library);  // a fresh process state
    Haptics::SetCurrent(&haptics);
  }
  void TearDown() override {
    Haptics::SetCurrent(nullptr);
    OptionSetting::vibrateEnabled = true;
  }
  // A level on a straight target at `radius`, with `chiselId` at rest.
  void Start(float radius, const char* chiselId = "rnd_big") {
    auto t = std::make_shared<PatternTemplate>();
    t->id = "flat";
    t->points = {{-3.75f, 0}, {-3.75f, -radius}, {0, -radius}, {3.75f, -radius}, {3.75f, 0}};
    t->create = TargetLibrary::MakeTemplate(t->id, t->points);
    sandbox->StartLevel(t);
    sandbox->SpawnChisel(chiselId);
    Frames(30);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) sandbox->Step(1.0f / 60.0f);
  }
  Vector2 Screen(Vector2 world) const {
    const Vector3 s = sandbox->camera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  Vector2 ChiselPosition() const {
    const Vector3 p = sandbox->chisel()->transform().position();
    return {p.x, p.y};
  }
  // Drags the finger so the chisel would move by `delta` world units per frame.
  void Drag(Vector2 delta, int frames) {
    Input::FingerDown(0, finger);
    Frames(1);
    for (int i = 0; i < frames; ++i) {
      finger += Screen(delta) - Screen({0, 0});
      Input::FingerMove(0, finger);
      Frames(1);
    }
    Input::FingerUp(0, finger);
    Frames(1);
  }
  // Puts the chisel directly where it would be after a free move (no cut).
  void Place(Vector2 p) {
    sandbox->chisel()->Teleport({p.x, p.y, 0});
    Frames(2);
  }

  ChiselLibrary library = ChiselLibrary::Load(kAssets / "chisels.json");
  std::unique_ptr<TurningSandbox> sandbox;
  FakeHaptics haptics;
  Vector2 finger{270, 585};
};

TEST_F(ChiselOnLathe, ClampsKeepTheTipJustAboveTheAxisAndOffTheButtons) {
  Start(0.5f);
  const Chisel& c = *sandbox->chisel();
  // rnd_big's tip is 3 above its origin.
  EXPECT_NEAR(c.motion.clampPositionY.max, -3.0f + 0.05f, 1e-4f);
  const Vector3 eighth = sandbox->camera->ScreenToWorldPoint({0, 1170 * 0.125f, c.motion.cameraDepth});
  EXPECT_NEAR(c.motion.clampPositionY.min, eighth.y + 1, 1e-4f);
  EXPECT_LT(c.motion.clampPositionX.min, -3.75f);
  EXPECT_GT(c.motion.clampPositionX.max, 3.75f);
  EXPECT_LT(c.motion.clampPositionY.min, -6.65f);  // the rest position is reachable
}

TEST_F(ChiselOnLathe, FreeChiselFollowsTheFingerMovementNotItsPosition) {
  Start(0.5f);
  const Vector2 before = ChiselPosition();
  finger = {30, 900};  // far from the chisel's screen point
  Drag({0.2f, 0}, 5);
  EXPECT_NEAR(ChiselPosition().x - before.x, 1.0f, 1e-3f);
  EXPECT_NEAR(ChiselPosition().y, before.y, 1e-4f);
}

TEST_F(ChiselOnLathe, SpeedLimitInTheWoodDropsTheExcessFingerTravel) {
  Start(0.3f);
  // Tip 0.2 into the wood from below, then push sideways hard.
  Place({-1.0f, -1.6f - 3.0f});
  Drag({0, 0.05f}, 6);
  Chisel& c = *sandbox->chisel();
  ASSERT_TRUE(c.isContactWood);
  c.currentSpeed = 1;
  const Vector2 before = ChiselPosition();
  Input::FingerDown(0, finger);
  Frames(1);
  finger += Screen({1.0f, 0}) - Screen({0, 0});
  Input::FingerMove(0, finger);
  Frames(1);
  // currentSpeed stays about 1 in wood, so at most about 1/60 of a unit this frame.
  EXPECT_LE(glm::length(ChiselPosition() - before), 1.0f / 60.0f + 1e-4f);
  EXPECT_GT(glm::length(ChiselPosition() - before), 0.5f / 60.0f);
}

// The same one-second sideways stroke through the wood, at several frame rates:
// the speed cap is per second, so the chisel travels the same way at each.
TEST_F(ChiselOnLathe, CarvingSpeedDoesNotDependOnTheFrameRate) {
  const int rates[] = {20, 30, 60, 144};
  std::vector<float> travel;
  for (const int fps : rates) {
    SCOPED_TRACE(fps);
    sandbox = std::make_unique<TurningSandbox>(library);
    finger = {270, 585};
    Start(0.3f);
    Place({-1.0f, -1.6f - 3.0f});  // tip 0.2 into the log from below
    Frames(30);                     // at rest in the wood: its speed has settled
    const float dt = 1.0f / static_cast<float>(fps);
    const Vector2 from = finger;
    const Vector2 to = from + Screen({2.0f, 0}) - Screen({0, 0});
    const Vector2 start = ChiselPosition();
    Input::FingerDown(0, finger);
    sandbox->Step(dt);
    for (int i = 1; i <= fps; ++i) {
      finger = from + (to - from) * (static_cast<float>(i) / static_cast<float>(fps));
      Input::FingerMove(0, finger);
      sandbox->Step(dt);
    }
    Input::FingerUp(0, finger);
    sandbox->Step(dt);
    ASSERT_TRUE(sandbox->chisel()->cutCount > 0) << "the stroke went through the wood";
    travel.push_back(ChiselPosition().x - start.x);
  }
  for (size_t i = 1; i < travel.size(); ++i)
    EXPECT_NEAR(travel[i], travel[0], 0.02f * travel[0]) << rates[i] << " fps against " << rates[0];
  EXPECT_LT(travel[0], 1.5f) << "the wood slowed the chisel";
}

TEST_F(ChiselOnLathe, WoodContactThroughPhysicsCutsPlaysAndPulses) {
  Start(0.3f);
  EXPECT_FALSE(sandbox->chisel()->isContactWood);
  Place({0.5f, -1.7f - 3.0f});  // tip 0.1 below the log
  Drag({0, 0.02f}, 20);         // up into the wood
  const Chisel& c = *sandbox->chisel();
  EXPECT_TRUE(c.isContactWood);
  EXPECT_GT(c.cutCount, 0);
  EXPECT_FALSE(haptics.pulses.empty());
  EXPECT_EQ(haptics.pulses.front(), OptionSetting::turningNormalVibrationMiliseconds);
  // The profile lost material under the blade.
  const auto& edge = sandbox->wood->Edge();
  float minRadius = 2;
  for (Vector2 p : edge)
    if (std::abs(p.x - 0.5f) < 0.1f) minRadius = std::min(minRadius, p.y);
  EXPECT_LT(minRadius, 1.7f);
  EXPECT_GT(minRadius, 1.3f);
}

TEST_F(ChiselOnLathe, NoPulseWithVibrationOff) {
  OptionSetting::vibrateEnabled = false;
  Start(0.3f);
  Place({0.5f, -1.7f - 3.0f});
  Drag({0, 0.02f}, 20);
  EXPECT_TRUE(sandbox->chisel()->isContactWood);
  EXPECT_TRUE(haptics.pulses.empty());
}

TEST_F(ChiselOnLathe, OutlineContactSlowsByDirection) {
  Start(1.0f);
  // Clear the way up to just under the target, then push up into the outline.
  Place({0.0f, -1.1f - 3.0f});
  Drag({0, 0.01f}, 40);
  Chisel& c = *sandbox->chisel();
  ASSERT_TRUE(c.isContactWood);
  ASSERT_TRUE(c.isContactPattern);
  EXPECT_FLOAT_EQ(c.contactWoodFriction, 1.0f);
  EXPECT_NEAR(c.targetSpeed, 0.12f, 1e-5f);
  EXPECT_GT(c.overCutTime, 0);
  Drag({0, -0.002f}, 1);  // straight down
  Frames(1);
  EXPECT_FLOAT_EQ(c.contactWoodFriction, 0.0f);
  if (c.isContactPattern && c.isContactWood) {
    EXPECT_NEAR(c.targetSpeed, 1.0f, 1e-5f);
  }
}

TEST_F(ChiselOnLathe, SmallMovesAddUpBeforeACut) {
  Start(0.3f);
  Place({0, -6.0f});
  Chisel& c = *sandbox->chisel();
  const int before = c.cutCount;
  Drag({0.02f, 0}, 4);  // 0.02 per frame: a cut every second frame
  EXPECT_EQ(c.cutCount - before, 2);
}

TEST_F(ChiselOnLathe, NoCutAtOrBelowTheRestLine) {
  Start(0.3f);
  Place({0, -6.3f});
  Chisel& c = *sandbox->chisel();
  Drag({0.05f, 0}, 3);
  EXPECT_EQ(c.cutCount, 0);
  EXPECT_NEAR(c.previousPosition.x, 0.0f, 1e-5f);  // no cut, no new start
}

TEST_F(ChiselOnLathe, PitchAndPanFollowTheMotion) {
  Start(0.3f);
  Place({2.0f, -1.7f - 3.0f});
  Drag({0, 0.02f}, 10);
  Chisel& c = *sandbox->chisel();
  ASSERT_TRUE(c.feedback.isEffectActive);
  EXPECT_FLOAT_EQ(c.feedback.targetPitch, Chisel::maxPitch);  // straight up
  EXPECT_NEAR(sandbox->audio->panStereo, (2.0f + 5.0f) / 10.0f * 1.7f - 0.85f, 1e-3f);
  Drag({0.02f, 0}, 2);
  EXPECT_FLOAT_EQ(c.feedback.targetPitch, Chisel::minPitch);  // sideways
}

TEST(ChiselUnionTest, TwoBladesCutAsOnePolygon) {
  ChiselLibrary library = ChiselLibrary::Load(kAssets / "chisels.json");
  TurningSandbox sandbox(library);
  auto t = std::make_shared<PatternTemplate>();
  t->id = "flat";
  t->points = {{-3.75f, 0}, {-3.75f, -0.2f}, {3.75f, -0.2f}, {3.75f, 0}};
  t->create = TargetLibrary::MakeTemplate(t->id, t->points);
  sandbox.StartLevel(t);
  sandbox.SpawnChisel("chisel_parting");
  for (int i = 0; i < 30; ++i) sandbox.Step(1 / 60.0f);
  Chisel& c = *sandbox.chisel();
  ASSERT_EQ(c.chiselClipPolygons.size(), 2u);
  c.Teleport({0, -5, 0});
  c.move = {0.5f, 0};
  c.ExecuteTouch(1 / 60.0f);
  // The union of the shaft and the head, each swept 0.5 to the right.
  const auto ring = Float(c.clipPolygon);
  Vector2 lo, hi;
  MathExtension::GetBounds(ring, lo, hi);
  EXPECT_NEAR(lo.x, -0.22f, 1e-4f);
  EXPECT_NEAR(hi.x, 0.72f, 1e-4f);
  EXPECT_NEAR(hi.y, -5 + 3.0f, 1e-4f);
  EXPECT_NEAR(lo.y, -5 + 0.8f, 1e-4f);
}

TEST(PeelParticleCollisionTest, ChipsComeToRestOnTheFloor) {
  ManualClock clock;
  Scene scene(clock);
  SceneObject& o = scene.CreateObject("Chips");
  auto& chips = o.AddComponent<ChipParticles>();
  chips.gravity = 200;  // reach the floor within a few frames
  auto& floor = scene.CreateObject("Floor").AddComponent<PeelParticleCollision>();
  floor.particleSystems.push_back(&chips);
  chips.Play();
  for (int i = 0; i < 20; ++i) scene.Step(1 / 60.0f);
  chips.Stop();
  for (int i = 0; i < 5; ++i) scene.Step(1 / 60.0f);
  std::vector<ChipParticles::Particle> buffer(256);
  const int n = chips.GetParticles(buffer);
  ASSERT_GT(n, 0);
  int resting = 0;
  for (int i = 0; i < n; ++i) {
    EXPECT_LE(buffer[i].position.z, floor.boundZ + 1e-4f);
    if (buffer[i].position.z == floor.boundZ) {
      ++resting;
      EXPECT_LT(glm::length(buffer[i].velocity), 200 / 60.0f + 1e-3f);  // at most one frame of fall
    }
  }
  EXPECT_GT(resting, 0);
}

TEST(ChiselLibraryTest, ShipsConvexDistinctChisels) {
  const ChiselLibrary library = ChiselLibrary::Load(kAssets / "chisels.json");
  ASSERT_GE(library.GetCount(), 6);
  EXPECT_NE(library.Find("rnd_big"), nullptr);
  EXPECT_NE(library.Find("chisel_sqr_big"), nullptr);
  EXPECT_EQ(library.Find("no_such_chisel"), nullptr);
  for (size_t i = 0; i < library.definitions().size(); ++i)
    for (size_t j = i + 1; j < library.definitions().size(); ++j)
      EXPECT_NE(library.definitions()[i].blades, library.definitions()[j].blades);
}

TEST(ChiselLibraryTest, BrokenEntriesAreSkippedNotFatal) {
  const struct {
    const char* text;
    int count;
  } cases[] = {
      {"not json", 0},
      {R"({"chisels": 3})", 0},
      {R"({"chisels": [{"id": "a", "blades": [[[0,0],[1,0],[1,1]]]}]})", 1},
      {R"({"chisels": [{"id": "concave", "blades": [[[0,0],[2,0],[1,0.2],[2,2],[0,2]]]}]})", 0},
      {R"({"chisels": [{"id": "clockwise", "blades": [[[0,0],[0,1],[1,1],[1,0]]]}]})", 0},
      {R"({"chisels": [{"id": "few", "blades": [[[0,0],[1,0]]]}]})", 0},
      {R"({"chisels": [{"id": "huge", "blades": [[[0,0],[1e39,0],[1,1]]]}]})", 0},
      {R"({"chisels": [{"id": "neg", "blades": [[[0,0],[1,0],[1,1]]], "speedLerpParam": -1}]})", 0},
      {R"({"chisels": [{"id": "a", "blades": [[[0,0],[1,0],[1,1]]]}, {"id": "a", "blades": [[[0,0],[1,0],[0,1]]]}]})", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ChiselLibrary::Parse(c.text, "test").GetCount(), c.count) << c.text;
}

}  // namespace
}  // namespace ws
