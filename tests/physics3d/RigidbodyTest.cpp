// The gravity-free rigid body of loose chips: forces and torques act over
// the next step, spin is capped, the Transform follows.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics3d/Physics3D.h"

namespace ws::test {
namespace {

class RigidbodyTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Step(Time::fixedDeltaTime);
  }
  Rigidbody& Body(Vector3 at = Vector3(0)) {
    SceneObject& o = scene.CreateObject("Chip");
    o.transform().SetPosition(at);
    return o.AddComponent<Rigidbody>();
  }
  ManualClock clock;
  Scene scene{clock};
};

TEST_F(RigidbodyTest, ForceActsOverOneStepAndVelocityCarriesOn) {
  Rigidbody& rb = Body({1, 2, 3});
  rb.mass = 2;
  rb.AddForce({1000, 0, 0});
  Step();
  // 1000 N on 2 kg for 0.02 s.
  EXPECT_NEAR(rb.velocity.x, 10, 1e-4f);
  EXPECT_NEAR(rb.transform().position().x, 1 + 10 * 0.02f, 1e-4f);
  Step(4);
  EXPECT_NEAR(rb.velocity.x, 10, 1e-4f);  // no gravity, no drag
  EXPECT_NEAR(rb.transform().position().x, 2, 1e-4f);
  EXPECT_NEAR(rb.transform().position().y, 2, 1e-6f);

  // Forces added over several frames before a step all count.
  rb.AddForce({0, 0, 40});
  rb.AddForce({0, 0, 40}, ForceMode::Force);
  rb.AddForce({0, 0, 1}, ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(rb.velocity.z, 80 * 0.02f / 2 + 1, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsAndKinematicIgnoresForces) {
  Rigidbody& rb = Body();
  rb.drag = 5;
  rb.velocity = {10, 0, 0};
  Step(50);
  EXPECT_LT(rb.velocity.x, 1);
  EXPECT_GT(rb.velocity.x, 0);

  Rigidbody& still = Body();
  still.isKinematic = true;
  still.AddForce({1000, 0, 0});
  Step();
  still.isKinematic = false;
  Step();
  EXPECT_EQ(still.velocity, Vector3(0));  // the force was not kept for later
  EXPECT_EQ(still.transform().position(), Vector3(0));
}

TEST_F(RigidbodyTest, RelativeTorqueSpinsAboutTheBodysOwnAxisUpToTheCap) {
  Rigidbody& rb = Body();
  rb.transform().SetRotation(glm::angleAxis(kPi / 2, Vector3(0, 1, 0)));
  const Vector3 ownX = rb.transform().right();
  rb.AddRelativeTorque({1000, 0, 0});
  Step();
  // 1000 N m on unit inertia for 0.02 s asks for 20 rad/s; the cap is 7.
  EXPECT_NEAR(glm::length(rb.angularVelocity), 7, 1e-4f);
  EXPECT_NEAR(glm::dot(glm::normalize(rb.angularVelocity), ownX), 1, 1e-5f);

  Step(9);  // 10 steps at about 7 rad/s less a little drag
  const Quaternion turned = rb.transform().rotation() * glm::inverse(glm::angleAxis(kPi / 2, Vector3(0, 1, 0)));
  const float angle = glm::angle(turned);
  EXPECT_NEAR(angle, 7 * 0.02f * 10, 0.02f);
  EXPECT_NEAR(glm::dot(glm::normalize(glm::axis(turned)), ownX), 1, 1e-3f);
  EXPECT_EQ(rb.transform().position(), Vector3(0));
}

TEST_F(RigidbodyTest, DestroyedOrDisabledBodiesStopMoving) {
  Rigidbody& rb = Body();
  rb.velocity = {1, 0, 0};
  rb.SetEnabled(false);
  Step();
  EXPECT_EQ(rb.transform().position().x, 0);
  rb.SetEnabled(true);
  Step();
  EXPECT_NEAR(rb.transform().position().x, 0.02f, 1e-6f);
  scene.Destroy(rb.sceneObject());
  Step(2);
  EXPECT_EQ(scene.System<Physics3DWorld>().bodyCount(), 0);
}

}  // namespace
}  // namespace ws::test
