/*
 * Checks the camera helpers against worked numbers: field of view and backdrop size from the
 * screen's shape, the start camera's depth and sway, and the pivot's timed turns. Pure functions
 * are called with an aspect, which is width over height, while components sit in a small scene and
 * move as it is stepped. The screen size is shared static state, so tests that depend on it set it
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "level/CameraPivot.h"
#include "level/CameraSizeController.h"
#include "level/StartCameraController.h"

namespace ws {
namespace {

TEST(CameraSizeControllerTest, FieldOfViewFollowsTheAspect) {
  // 6/13 is the 540 by 1170 portrait shape. 0.6057692 lies midway between it and 0.75, and 48
  // midway between 53 and 43, as a straight-line blend gives.
  const struct {
    float aspect, fov;
  } cases[] = {{6.0f / 13.0f, 53.0f}, {0.75f, 43.0f}, {0.6057692f, 48.0f}};
  for (const auto& c : cases) EXPECT_NEAR(CameraSizeController::FieldOfViewForAspect(c.aspect), c.fov, 1e-3f);
}

TEST(CameraSizeControllerTest, WideWindowsKeepTheVerticalFramingOfThreeByFour) {
  for (float aspect : {1.0f, 2.1666667f, 4.0f})
    EXPECT_FLOAT_EQ(CameraSizeController::FieldOfViewForAspect(aspect), 43.0f) << aspect;
  // The same straight line carried on to 0.2 would give about 62 degrees, so the angle has to be
  // capped.
  EXPECT_LE(CameraSizeController::FieldOfViewForAspect(0.2f), 60.0f);
}

TEST(CameraSizeControllerTest, RefitsWhenTheScreenChangesShape) {
  Screen::SetSize(540, 1170);
  ManualClock clock;
  Scene scene(clock);
  SceneObject& camObject = scene.CreateObject("Camera");
  auto& camera = camObject.AddComponent<Camera>();
  auto& fit = camObject.AddComponent<CameraSizeController>();
  fit.camera = &camera;
  fit.Fit();
  EXPECT_NEAR(camera.fieldOfView, 53.0f, 1e-3f);
  Screen::SetSize(1080, 1440);
  // Fit is not called again: the step alone has to notice the new size and refit.
  scene.Step(1 / 60.f);
  EXPECT_NEAR(camera.fieldOfView, 43.0f, 1e-3f);
  Screen::SetSize(540, 1170);
}

TEST(CameraSizeControllerTest, BackdropCoversTheView) {
  Screen::SetSize(540, 1170);
  ManualClock clock;
  Scene scene(clock);
  SceneObject& camObject = scene.CreateObject("Camera");
  auto& camera = camObject.AddComponent<Camera>();
  SceneObject& bg = scene.CreateObject("Backdrop");
  bg.transform().localPosition = {0, 0, 10};
  auto& fit = camObject.AddComponent<CameraSizeController>();
  fit.camera = &camera;
  fit.bgTransform = &bg;
  fit.Fit();
  EXPECT_NEAR(camera.fieldOfView, 53.0f, 1e-3f);
  // At 10 units the view is about 9.97 high. Its width needs a scale of 4.60 and its height 5.61,
  // so the larger one wins.
  const float h = 2 * 10 * std::tan(glm::radians(53.0f) / 2);
  const float s = std::max(h * (540.0f / 1170.0f), h / 1.7777778f);
  EXPECT_NEAR(bg.transform().localScale.x, s, 1e-3f);
  EXPECT_NEAR(bg.transform().localScale.y, s * 1.7777778f, 1e-3f);
  EXPECT_GE(bg.transform().localScale.y, h);  // covers the view's height
}

TEST(StartCameraControllerTest, TallerScreensPutTheCameraFartherBack) {
  // The depth is held at both ends: 0.3 gets the same -1.5 as 3/7, and 1.0 the same -1.15 as 0.75.
  const struct {
    float aspect, z;
  } cases[] = {{0.75f, -1.15f}, {3.0f / 7.0f, -1.5f}, {0.3f, -1.5f}, {1.0f, -1.15f}};
  for (const auto& c : cases) EXPECT_NEAR(StartCameraController::CameraDepthForAspect(c.aspect), c.z, 1e-4f);
}

TEST(StartCameraControllerTest, SwaysAboutItsStartYaw) {
  Screen::SetSize(600, 800);
  ManualClock clock;
  Scene scene(clock);
  SceneObject& rig = scene.CreateObject("Rig");
  rig.transform().SetLocalEulerAngles({0, 30, 0});
  SceneObject& child = scene.CreateObject("Camera", &rig.transform());
  child.AddComponent<Camera>();
  auto& sway = rig.AddComponent<StartCameraController>();
  sway.rotateMagnitude = 2;
  sway.rotateFrequency = 1;
  float t = 0;
  for (int i = 0; i < 30; ++i) {
    scene.Step(0.05f);
    t += 0.05f;
  }
  EXPECT_NEAR(child.transform().localPosition.z, -1.15f, 1e-4f);
  // t ends at 1.5, near the sine's peak, so the yaw is about 31.995 and one step more or less
  // changes it by under 0.01.
  EXPECT_NEAR(rig.transform().localEulerAngles().y, 30 + 2 * std::sin(t), 0.05f);
}

class CameraPivotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pivot.pivotYaw = &yawObject;
    pivot.pivotPitch = &pitchObject;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(0.1f);
  }
  ManualClock clock;
  Scene scene{clock};
  SceneObject& rig = scene.CreateObject("Rig");
  SceneObject& yawObject = scene.CreateObject("Yaw", &rig.transform());
  SceneObject& pitchObject = scene.CreateObject("Pitch", &yawObject.transform());
  CameraPivot& pivot = rig.AddComponent<CameraPivot>();
};

TEST_F(CameraPivotTest, NewPitchTurnContinuesFromWhereTheFirstStopped) {
  pivot.RotatePitch(60, 1.0f, Ease::Linear);
  EXPECT_TRUE(pivot.isPitchRotating);
  Frames(6);  // one update goes to start-up, so about half way
  const float midway = pivot.pitch;
  // Five effective steps of 0.1 s at 60 degrees a second give about 30.
  EXPECT_GT(midway, 10);
  EXPECT_LT(midway, 50);
  pivot.RotatePitch(0, 1.0f, Ease::Linear);
  Frames(1);
  EXPECT_LE(pivot.pitch, midway);  // no jump back to the first turn's end
  Frames(12);
  EXPECT_NEAR(pivot.pitch, 0, 1e-4f);
  EXPECT_FALSE(pivot.isPitchRotating);
  EXPECT_NEAR(pitchObject.transform().localEulerAngles().x, 0, 1e-3f);
}

TEST_F(CameraPivotTest, YawTurnAndTranslateReachTheirEnds) {
  pivot.RotateYaw(45, 0.5f, Ease::InOutSine);
  // OutBack passes its target before settling on it, so the position is checked after a full
  // second, twice the duration.
  Tween move = pivot.Translate({1, 2, 3}, 0.5f, Ease::OutBack);
  EXPECT_TRUE(move.IsActive());
  Frames(10);
  EXPECT_FALSE(pivot.isYawRotating);
  EXPECT_NEAR(yawObject.transform().localEulerAngles().y, 45, 1e-3f);
  EXPECT_NEAR(glm::length(rig.transform().localPosition - Vector3(1, 2, 3)), 0, 1e-4f);
}

TEST_F(CameraPivotTest, SetAnglesStopsBothTurns) {
  pivot.RotatePitch(80, 1, Ease::Linear);
  pivot.RotateYaw(80, 1, Ease::Linear);
  Frames(3);
  pivot.SetAngles(10, 20);
  // Long enough for the old turns to have reached 80 had they kept running.
  Frames(10);
  EXPECT_FALSE(pivot.isPitchRotating);
  EXPECT_FALSE(pivot.isYawRotating);
  EXPECT_FLOAT_EQ(pivot.pitch, 10);
  EXPECT_FLOAT_EQ(pivot.yaw, 20);
  EXPECT_NEAR(pitchObject.transform().localEulerAngles().x, 10, 1e-3f);
  EXPECT_NEAR(yawObject.transform().localEulerAngles().y, 20, 1e-3f);
}

}  // namespace
}  // namespace ws
