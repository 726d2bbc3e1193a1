/*
 * Steps the sander's Spin by hand with fixed time slices, so no scene frame has to run. The table
 * cases follow rotateSpeed as it climbs to 3600 or falls to 0 depending on isRotating, and a
 * separate test checks how that speed turns the disc held in rotateTransform.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "woodcarve/SanderTool.h"

namespace ws::test {
namespace {

struct SpinCase {
  const char* name;
  bool rotating;
  float startSpeed;
  float seconds;
  float speed;
};

class SanderSpin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SanderSpin, ApproachesItsTargetAtFullSpeedASecondAndStops) {
  const SpinCase& c = GetParam();
  ManualClock clock;
  Scene scene(clock);
  SceneObject& o = scene.CreateObject("Sander");
  auto& sander = o.AddComponent<SanderTool>();
  sander.rotateTransform = &scene.CreateObject("Disc", &o.transform());
  sander.isRotating = c.rotating;
  sander.rotateSpeed = c.startSpeed;
  // The added half rounds to the nearest frame, since the cast alone would drop a frame if the
  // product fell just under a whole number: 0.25 s gives 15.5, cut to 15.
  const int frames = static_cast<int>(c.seconds * 60 + 0.5f);
  for (int i = 0; i < frames; ++i) sander.Spin(1.0f / 60);
  EXPECT_NEAR(sander.rotateSpeed, c.speed, 0.5f);
}

// Speed changes by 3600 a second either way. A start above full speed comes down at that same rate
// instead of snapping: 5000 - 0.25 * 3600 = 4100, even with isRotating set.
INSTANTIATE_TEST_SUITE_P(Spins, SanderSpin,
                         ::testing::Values(SpinCase{"UpHalfASecond", true, 0, 0.5f, 1800},
                                           SpinCase{"UpInOneSecond", true, 0, 1.0f, 3600},
                                           SpinCase{"NeverPastFull", true, 0, 3.0f, 3600},
                                           SpinCase{"DownHalfASecond", false, 3600, 0.5f, 1800},
                                           SpinCase{"RestInOneSecond", false, 3600, 1.0f, 0},
                                           SpinCase{"NeverBelowRest", false, 3600, 2.5f, 0},
                                           SpinCase{"DownFromOverFull", true, 5000, 0.25f, 4100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SanderTool, TurnsTheDiscAboutItsOwnUpByTheSpeed) {
  ManualClock clock;
  Scene scene(clock);
  SceneObject& o = scene.CreateObject("Sander");
  auto& sander = o.AddComponent<SanderTool>();
  SceneObject& disc = scene.CreateObject("Disc", &o.transform());
  sander.rotateTransform = &disc;
  // Already at the target, so the speed holds through the step and the angle is exactly 3600 /
  // 144.
  sander.rotateSpeed = 3600;
  sander.isRotating = true;
  sander.Spin(1.0f / 144);  // 25 degrees
  const Vector3 ahead = disc.transform().localRotation * Vector3(0, 0, 1);
  EXPECT_NEAR(ahead.x, std::sin(glm::radians(25.0f)), 1e-4f);
  EXPECT_NEAR(ahead.y, 0, 1e-5f);
  // The turn is only about y: the disc stays flat.
  const Vector3 up = disc.transform().localRotation * Vector3(0, 1, 0);
  EXPECT_NEAR(up.y, 1, 1e-5f);
}

}  // namespace
}  // namespace ws::test
