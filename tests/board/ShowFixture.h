#pragma once
// A board's evaluation on a small stage: the board on a table, the camera rig
// (yaw, pitch, camera 60 units back), the pivot that carries the board during
// the show, the backdrop square, the renderers lifted by SetRendererOrder and a
// bare level-complete screen. The step is the mode's, added by the test.
#include <memory>

#include "BoardFixture.h"
#include "board/BoardEvaluateStep.h"
#include "economy/LevelCompletedUIView.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "level/CameraPivot.h"
#include "level/SetRendererOrder.h"
#include "services/ProcessState.h"

namespace ws::test {

struct ShowFixture {
  ShowFixture() {
    ProcessState::Reset(11);
    board.board.transform().SetParent(&table.transform(), false);
    board.board.transform().localPosition = {-15, 0, -15};
    board.board.transform().SetLocalEulerAngles({90, 0, 0});
    faceRenderer = &board.face.AddComponent<MeshRenderer>();
    wallRenderer = &board.walls.AddComponent<MeshRenderer>();
    invertedRenderer = &inverted.AddComponent<MeshRenderer>();

    rig.pivotYaw = &yaw;
    rig.pivotPitch = &pitch;
    camera.transform().localPosition = {0, 0, -60};
    backdropObject.SetActive(false);
    auto quad = std::make_shared<Mesh>();
    quad->SetVertices(std::vector<Vector3>{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    quad->SetTriangles(std::vector<int>{0, 2, 1, 0, 3, 2});
    quad->RecalculateBounds();
    backdropObject.AddComponent<MeshFilter>().mesh = quad;
    backdrop.SetMaterial(std::make_shared<Material>("Woodshop/UnlitTransparent"));
    order.renderers = {faceRenderer, wallRenderer, invertedRenderer};
    pivotObject.SetActive(false);
    screenObject.SetActive(false);
  }

  // Wires `step` to the stage and initialises it, as a level handler's Initiate does.
  void Wire(BoardEvaluateStep& step) {
    step.wood = &board.terrain;
    step.invertedFaceMeshFilter = &inverted.AddComponent<MeshFilter>();
    step.target = &pivotObject;
    step.cameraPivot = &rig;
    step.background = &backdrop;
    step.camera = &cam;
    step.levelCompleteView = &screen;
    step.setRendererOrder = &order;
    step.Initialize();
    step.StartLevel();
  }

  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) Frame();
  }
  void Frame() {
    board.clock.Advance(1 / 60.0);
    board.scene.Step(1 / 60.f);
  }

  BoardFixture board;
  Scene& scene = board.scene;
  SceneObject& table = scene.CreateObject("Table");
  SceneObject& inverted = scene.CreateObject("InvertedFace", &board.face.transform());
  MeshRenderer* faceRenderer = nullptr;
  MeshRenderer* wallRenderer = nullptr;
  MeshRenderer* invertedRenderer = nullptr;
  SceneObject& rigObject = scene.CreateObject("CameraPivot");
  CameraPivot& rig = rigObject.AddComponent<CameraPivot>();
  SceneObject& yaw = scene.CreateObject("Yaw", &rigObject.transform());
  SceneObject& pitch = scene.CreateObject("Pitch", &yaw.transform());
  SceneObject& camera = scene.CreateObject("Camera", &pitch.transform());
  Camera& cam = camera.AddComponent<Camera>();
  SceneObject& pivotObject = scene.CreateObject("BoardPivot");
  SceneObject& backdropObject = scene.CreateObject("Backdrop");
  MeshRenderer& backdrop = backdropObject.AddComponent<MeshRenderer>();
  SceneObject& orderObject = scene.CreateObject("ShownRenderers");
  SetRendererOrder& order = orderObject.AddComponent<SetRendererOrder>();
  SceneObject& screenObject = scene.CreateObject("LevelCompletedUI");
  LevelCompletedUIView& screen = screenObject.AddComponent<LevelCompletedUIView>();
};

}  // namespace ws::test
