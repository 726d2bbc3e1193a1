#include <gtest/gtest.h>

#include <cmath>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "level/SprayCanPose.h"

namespace ws {
namespace {

// The can stands 1.5 units back from a point beside where the piece stands and
// 2.5 units back three or more units away (in x and z), pointing at the point.
TEST(SprayCanPoseTest, AimStandsBackByTheDistanceFromThePiece) {
  const Vector3 stand{0, -1, -6}, centre{0, 0, -6};
  const struct {
    Vector3 hit;
    float back;
  } cases[] = {{{0, 0.5f, -7}, 1.5f + 1.0f / 3}, {{0, 2, -6}, 1.5f}, {{4, 0, -6}, 2.5f}, {{1.5f, 0, -7.5f}, 1.5f + 0.7071f}};
  for (const auto& c : cases) {
    const Vector3 normal = glm::normalize(c.hit - centre + Vector3(0, 0, -0.5f));
    const SprayCanPose pose = SprayCanPose::Aim(c.hit, normal, stand, centre);
    EXPECT_NEAR(glm::length(c.hit - pose.position), c.back, 1e-3f);
    const Vector3 forward = pose.rotation * Vector3(0, 0, 1);
    EXPECT_NEAR(glm::dot(glm::normalize(c.hit - pose.position), forward), 1, 1e-4f) << "the nozzle points at the hit";
  }
}

// The can closes the gap along the same path at 30 frames a second as at 60.
TEST(SprayCanPoseTest, FollowIsTheSameAtEveryFrameRate) {
  ManualClock clock;
  Scene scene(clock);
  Transform& at60 = scene.CreateObject("A").transform();
  Transform& at30 = scene.CreateObject("B").transform();
  const SprayCanPose target{{2, 1, -4}, glm::angleAxis(1.0f, Vector3(0, 1, 0))};
  for (int frame = 0; frame < 60; ++frame) {
    target.Follow(at60, 1.0f / 60);
    if (frame % 2 == 1) target.Follow(at30, 1.0f / 30);
    if (frame == 5) EXPECT_NEAR(at60.localPosition.x, 2 * (1 - std::pow(1 - 5.0f / 60, 6.0f)), 1e-4f);
  }
  EXPECT_NEAR(glm::length(at60.localPosition - at30.localPosition), 0, 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(at60.localRotation, at30.localRotation)), 1, 1e-5f);
  EXPECT_LT(glm::length(at60.localPosition - target.position), 0.03f) << "a second closes nearly all of it";
}

}  // namespace
}  // namespace ws
