#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "level/ToolMotion.h"
#include "util/TouchUtility.h"

namespace ws {
namespace {

// A camera above a board lying flat (y = -1), looking down at it from the front.
class FlatWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 1170);
    Input::Reset();
    TouchUtility::SetEnabled(true);
    SceneObject& object = scene.CreateObject("Camera");
    camera = &object.AddComponent<Camera>();
    object.transform().SetPosition({0, 6, -4});
    object.transform().SetEulerAngles({60, 0, 0});
    motion.mainCamera = camera;
    motion.workPlane = Plane{{0, 1, 0}, 1};
  }
  ManualClock clock;
  Scene scene{clock};
  Camera* camera = nullptr;
  ToolMotion motion;
};

TEST_F(FlatWorkTest, TouchesLandOnTheBoardAndTravelAlongItsAxes) {
  for (const Vector2 screen : {Vector2(270, 585), Vector2(40, 100), Vector2(500, 1000)}) {
    const Ray ray = camera->ScreenPointToRay(screen);
    const Vector3 hit = ray.origin + ray.direction * ((-1 - ray.origin.y) / ray.direction.y);
    const Vector2 p = motion.TouchWorldPoint(screen);
    EXPECT_NEAR(p.x, hit.x, 1e-4f);
    EXPECT_NEAR(p.y, hit.z, 1e-4f) << "the board's second axis is world z";
  }
  // A stroke up the screen moves the tool away from the camera, along +z.
  Input::FingerDown(0, {270, 400});
  Input::BeginFrame(1.0f / 60);
  EXPECT_EQ(motion.ReadTouch(100), Vector2(0));
  Input::FingerMove(0, {270, 700});
  Input::BeginFrame(1.0f / 60);
  const Vector2 travel = motion.ReadTouch(100);
  EXPECT_NEAR(travel.x, 0, 1e-4f);
  EXPECT_GT(travel.y, 0.5f);
  const Vector2 expected = motion.TouchWorldPoint({270, 700}) - motion.TouchWorldPoint({270, 400});
  EXPECT_NEAR(travel.y, expected.y, 1e-4f);
}

// Without a work plane of its own the tool works the plane facing the camera, as before.
TEST_F(FlatWorkTest, WithoutAWorkPlaneTheFacingPlaneAtTheDepth) {
  motion.workPlane.reset();
  motion.cameraDepth = 5;
  const Vector3 w = camera->ScreenToWorldPoint({100, 200, 5});
  const Vector2 p = motion.TouchWorldPoint({100, 200});
  EXPECT_NEAR(p.x, w.x, 1e-5f);
  EXPECT_NEAR(p.y, w.y, 1e-5f);
}

}  // namespace
}  // namespace ws
