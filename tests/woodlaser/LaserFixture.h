#pragma once
// A woodlaser cut on its own: the 30 x 30 board of 3-unit blocks with its tool
// contact, a camera looking down at it, a laser head with a beam, the guide line's
// renderer, the cut screen with its finish button and swipe hint, and the level
// handler over the step. Frames run through FrameDriver with fingers fed to Input,
// as a finger on the glass would.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "board/BoardToolContact.h"
#include "board/Collider2DTrigger.h"
#include "board/DestructibleTerrain.h"
#include "board/LevelProperty.h"
#include "board/TerrainCutter.h"
#include "board/WoodBoardDetachedPiece.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "level/CameraPivot.h"
#include "services/ProcessState.h"
#include "woodlaser/LaserController.h"
#include "level/SwipeHint.h"
#include "woodlaser/WoodLaserCutStep.h"
#include "woodlaser/WoodLaserCutUIView.h"
#include "woodlaser/WoodLaserLevelHandler.h"

namespace ws::test {

// A level whose outline is a regular polygon of `n` points and radius `r` (level units
// of a 2 x 2 picture), counter-clockwise unless `clockwise`.
inline std::string PolygonLevel(int n, float r, bool clockwise = false) {
  std::string points;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(clockwise ? n - i : i) / static_cast<float>(n);
    points += (i ? ", [" : "[") + std::to_string(r * std::cos(a)) + ", " + std::to_string(r * std::sin(a)) + "]";
  }
  return R"({"id": "disc", "spriteSize": [2, 2], "center": [0, 0], "points": [)" + points +
         R"(], "layers": [{"color": "#FF0000", "polygons": [[)" + points + "]]}]}";
}

struct LaserFixture {
  static constexpr float kDt = 1.0f / 60;

  explicit LaserFixture(std::shared_ptr<const LevelProperty> level = LevelProperty::Parse(PolygonLevel(48, 0.6f), "disc")) {
    ProcessState::Reset(1);
    Screen::SetSize(800, 800);
    terrain.blockSize = 3;
    terrain.simplifyEpsilonPercent = 1;
    terrain.faceMeshFilter = &face.AddComponent<MeshFilter>();
    terrain.edgeMeshFilter = &walls.AddComponent<MeshFilter>();
    terrain.colliderObject = &colliders;
    terrain.detachable = true;
    terrain.pieceTemplate = [this](Scene& s, Transform* parent) -> SceneObject& {
      SceneObject& object = s.CreateObject("Piece", parent);
      auto& piece = object.AddComponent<WoodBoardDetachedPiece>();
      piece.blockSize = terrain.blockSize;
      piece.simplifyEpsilonPercent = terrain.simplifyEpsilonPercent;
      return object;
    };
    cutter.terrain = &terrain;
    cutter.radius = cutter.diameter * 0.5f;
    contact.wood = &terrain;
    contact.cutter = &cutter;
    contact.feedback = ToolContactFeedback::kWoodLaser;

    cameraObject.transform().localPosition = {0, 32, -26};
    cameraObject.transform().SetLocalEulerAngles({50, 0, 0});
    camera.fieldOfView = 50;

    SceneObject& beam = scene.CreateObject("Beam", &laserObject.transform());
    laserController.beam = &beam;
    laserController.startVfx = &scene.CreateObject("Nozzle", &laserObject.transform());
    laserObject.name = "laser_0";

    lineObject.AddComponent<MeshFilter>();
    auto& lineRenderer = lineObject.AddComponent<MeshRenderer>();
    lineMaterial = std::make_shared<Material>("Woodshop/GuideLine");
    lineRenderer.SetMaterial(lineMaterial);

    view.finishButton = &scene.CreateObject("buttonFinish", &viewObject.transform());
    SceneObject& hint = scene.CreateObject("tutorialSwipe", &viewObject.transform());
    view.tutorialSwipe = &hint.AddComponent<SwipeHint>();

    step.contact = &contact;
    step.gameCamera = &camera;
    step.lineMeshRenderer = &lineRenderer;
    step.lineMaterial = lineMaterial;
    step.cameraPivot = &pivot;
    step.cutView = &view;
    step.laser = &laserController;
    handler.stepCut = &step;
    handler.Initiate();
    handler.levelProperty = std::move(level);
    handler.StartLevel();
  }
  ~LaserFixture() {
    Input::Reset();
    Haptics::SetCurrent(nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) FrameDriver::Step(scene, &clock, kDt);
  }
  // Frames until the laser has flown in and takes touches.
  void UntilReady() {
    for (int i = 0; i < 60 * 20 && !step.touchEnabled; ++i) Frames(1);
    ASSERT_TRUE(step.touchEnabled);
  }
  Vector2 Cutter() const { return contact.CutterPos(); }
  // Where the beam meets the board's face above the cutter at `pos` (clip space).
  Vector3 Spot(Vector2 pos) const { return contact.ClipToWorldSpace(pos, 0) + Vector3(0, WoodLaserCutStep::kFaceHeight, 0); }
  // The laser's spot on the screen, pixels.
  Vector2 SpotOnScreen() const { return Vector2(camera.WorldToScreenPoint(Spot(Cutter()))); }
  // The screen motion that would take the laser from where it stands to `target` (clip space).
  Vector2 ScreenDeltaTo(Vector2 target) const {
    return Vector2(camera.WorldToScreenPoint(Spot(target))) - SpotOnScreen();
  }
  // One frame of finger motion by `delta` pixels (the finger put down first if it is not).
  void Drag(Vector2 delta) {
    if (!down_) {
      Input::FingerDown(0, finger_);
      Frames(1);
      down_ = true;
    }
    finger_ += delta;
    Input::FingerMove(0, finger_);
    Frames(1);
  }
  // Drags the laser toward `target` (clip space) at `speed` units a second until it is there.
  void DragTo(Vector2 target, float speed, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && glm::length(target - Cutter()) > 1e-3f; ++i) {
      const Vector2 to = Cutter() + (target - Cutter()) * std::min(1.0f, speed * kDt / glm::length(target - Cutter()));
      Drag(ScreenDeltaTo(to));
    }
  }
  void Lift() {
    if (!down_) return;
    Input::FingerUp(0, finger_);
    Frames(1);
    down_ = false;
  }

  ManualClock clock;
  Scene scene{clock};
  SceneObject& board = scene.CreateObject("Board");
  SceneObject& face = scene.CreateObject("Face", &board.transform());
  SceneObject& walls = scene.CreateObject("Walls", &board.transform());
  SceneObject& colliders = scene.CreateObject("Colliders");
  SceneObject& cutterObject = scene.CreateObject("Cutter");
  DestructibleTerrain& terrain = board.AddComponent<DestructibleTerrain>();
  TerrainCutter& cutter = cutterObject.AddComponent<TerrainCutter>();
  SceneObject& cameraObject = scene.CreateObject("Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  CameraPivot& pivot = scene.CreateObject("CameraPivot").AddComponent<CameraPivot>();
  SceneObject& laserObject = scene.CreateObject("Laser");
  LaserController& laserController = laserObject.AddComponent<LaserController>();
  SceneObject& lineObject = scene.CreateObject("GuideLine", &board.transform());
  std::shared_ptr<Material> lineMaterial;
  SceneObject& viewObject = scene.CreateObject("WoodLaserCutUI");
  WoodLaserCutUIView& view = viewObject.AddComponent<WoodLaserCutUIView>();
  SceneObject& levelObject = scene.CreateObject("WoodLaserLevel");
  BoardToolContact& contact = levelObject.AddComponent<BoardToolContact>();
  WoodLaserCutStep& step = levelObject.AddComponent<WoodLaserCutStep>();
  WoodLaserLevelHandler& handler = levelObject.AddComponent<WoodLaserLevelHandler>();

 private:
  Vector2 finger_{400, 400};
  bool down_ = false;
};

}  // namespace ws::test
