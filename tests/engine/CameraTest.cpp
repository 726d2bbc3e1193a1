#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace ws {
namespace {

// A pixel's point on a plane of constant z is the point that projects back to
// that pixel; a plane behind the camera, or one the view runs along, has none.
TEST(CameraTest, AScreenPointMeetsAPlaneOfConstantDepth) {
  Screen::SetSize(540, 1170);
  ManualClock clock;
  Scene scene(clock);
  SceneObject& o = scene.CreateObject("Camera");
  o.transform().localPosition = {1, 2, -10};
  auto& camera = o.AddComponent<Camera>();
  Vector3 at;
  for (const Vector2 pixel : {Vector2(270, 585), Vector2(10, 1100), Vector2(530, 40)}) {
    ASSERT_TRUE(camera.ScreenPointOnPlaneZ(pixel, -4.4f, at));
    EXPECT_NEAR(at.z, -4.4f, 1e-4f);
    const Vector3 back = camera.WorldToScreenPoint(at);
    EXPECT_NEAR(back.x, pixel.x, 0.01f);
    EXPECT_NEAR(back.y, pixel.y, 0.01f);
  }
  EXPECT_FALSE(camera.ScreenPointOnPlaneZ({270, 585}, -20, at)) << "behind the camera";
  o.transform().SetLocalEulerAngles({0, 90, 0});
  EXPECT_FALSE(camera.ScreenPointOnPlaneZ({270, 585}, -4.4f, at)) << "the view runs along the plane";
}

}  // namespace
}  // namespace ws
