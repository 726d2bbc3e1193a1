#pragma once
// The cut step on a small stage of its own: the 30 x 30 detachable board of
// 3-unit blocks with its colliders and pieces, the router's three slides, its
// button, the camera rig, and the cut screen with a real reset button over a
// phone-sized screen, fed by fingers through Input as a player's are.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "board/BoardToolContact.h"
#include "board/DestructibleTerrain.h"
#include "board/LevelProperty.h"
#include "board/TerrainCutter.h"
#include "board/WoodBoardDetachedPiece.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/CameraPivot.h"
#include "level/ChipParticles.h"
#include "services/ProcessState.h"
#include "woodcarve/LatheButton.h"
#include "woodcarve/LatheMachine.h"
#include "woodcarve/WoodCarveCutStep.h"
#include "woodcarve/WoodCarveCutUIView.h"

namespace ws::test {

constexpr float kDt = 1.0f / 60;

// A level of a blob round its centre (any real outline the loader takes), of
// `count` points, wound either way, starting anywhere: the entry line always crosses it.
inline std::shared_ptr<LevelProperty> BlobLevel(std::mt19937& random, int count, bool clockwise) {
  std::uniform_real_distribution<float> unit(0, 1);
  const Vector2 size(60 + 140 * unit(random), 60 + 140 * unit(random));
  float phase[3], amplitude[3];
  for (int h = 0; h < 3; ++h) phase[h] = 2 * kPi * unit(random), amplitude[h] = 0.1f * unit(random);
  nlohmann::json points = nlohmann::json::array();
  const int first = static_cast<int>(unit(random) * count);
  for (int k = 0; k < count; ++k) {
    const float a = 2 * kPi * static_cast<float>((first + (clockwise ? -k : k) + count) % count) / count;
    float r = 0.38f;
    for (int h = 0; h < 3; ++h) r += 0.38f * amplitude[h] * std::sin(static_cast<float>(h + 2) * a + phase[h]);
    points.push_back({r * size.x * std::cos(a), r * size.y * std::sin(a)});
  }
  const nlohmann::json file = {{"id", "blob"},         {"spriteSize", {size.x, size.y}},
                               {"center", {0, 0}},    {"points", points},
                               {"layers", nlohmann::json::array()}};
  return LevelProperty::Parse(file.dump(), "blob");
}

// What the level handler does for its current step each frame, in the scene's update.
class StepDriver : public Component {
 public:
  Handle<StepBase> step;
  void Update() override {
    if (step) step->OnUpdate(Time::deltaTime);
  }
};

struct CarveFixture {
  // `alone`: the fixture initialises the step and updates it each frame as its
  // handler would; else a level handler does both.
  explicit CarveFixture(bool alone = true) {
    ProcessState::Reset(7);
    Screen::SetSize(540, 1170);
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    terrain.blockSize = 3;
    terrain.simplifyEpsilonPercent = 1;
    terrain.faceMeshFilter = &scene.CreateObject("Face", &board.transform()).AddComponent<MeshFilter>();
    terrain.edgeMeshFilter = &scene.CreateObject("Walls", &board.transform()).AddComponent<MeshFilter>();
    terrain.colliderObject = &scene.CreateObject("Colliders");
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

    // The router: bridge, carriage, spindle.
    SceneObject& router = scene.CreateObject("Router", &stepObject.transform());
    SceneObject& z = scene.CreateObject("Z", &router.transform());
    SceneObject& x = scene.CreateObject("X", &z.transform());
    SceneObject& y = scene.CreateObject("Y", &x.transform());
    y.transform().localPosition = {0, 0.5f, 0};
    auto& machine = router.AddComponent<LatheMachine>();
    machine.translatorZ = &z;
    machine.translatorX = &x;
    machine.translatorY = &y;
    SceneObject& button = scene.CreateObject("LatheButton", &stepObject.transform());
    cap = &scene.CreateObject("Cap", &button.transform());
    auto& latheButton = button.AddComponent<LatheButton>();
    latheButton.buttonTransform = cap;

    SceneObject& rig = scene.CreateObject("CameraPivot");
    auto& pivot = rig.AddComponent<CameraPivot>();
    pivot.pivotYaw = &scene.CreateObject("Yaw", &rig.transform());
    pivot.pivotPitch = &scene.CreateObject("Pitch", &pivot.pivotYaw->transform());

    // The screen: a canvas of the phone's pixels, the reset button at the top left.
    SceneObject& canvas = scene.CreateObject("Canvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>();
    SceneObject& ui = scene.CreateObject("WoodCarveCutUI", &canvas.transform());
    RectTransform::Of(ui).StretchToParent();
    auto& view = ui.AddComponent<WoodCarveCutUIView>();
    SceneObject& reset = scene.CreateObject("buttonReset", &ui.transform());
    resetButton = &reset;
    RectTransform& r = RectTransform::Of(reset);
    r.anchorMin = r.anchorMax = r.pivot = {0, 1};
    r.anchoredPosition = {20, -20};
    r.sizeDelta = {140, 70};
    reset.AddComponent<Image>();
    Handle<WoodCarveCutUIView> v(&view);
    reset.AddComponent<Button>().onClick.Add([v] {
      if (v) v->ResetState();
    });
    SceneObject& finish = scene.CreateObject("buttonDone", &ui.transform());
    view.finishButton = &finish;
    ui.SetActive(false);

    step.contact = &contact;
    step.latheMachine = &machine;
    step.latheButton = &latheButton;
    step.cameraPivot = &pivot;
    step.cutView = &view;
    step.peerVfx = &scene.CreateObject("Chips").AddComponent<ChipParticles>();
    if (!alone) return;
    step.Initialize();
    scene.CreateObject("Level").AddComponent<StepDriver>().step = &step;
  }
  ~CarveFixture() { Input::Reset(); }

  // The level handler's part: the level in, StartLevel, Begin.
  void Start(std::shared_ptr<const LevelProperty> level) {
    step.levelProperty = std::move(level);
    step.StartLevel();
    step.Begin();
  }
  // One frame as the game runs it: the fingers, then the scene (the step among its updates).
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) FrameDriver::Step(scene, &clock, kDt);
  }
  // Frames until the router takes the finger (the approach is over).
  void UntilDrivable() {
    for (int i = 0; i < 600 && !step.touchEnabled; ++i) Frame();
    ASSERT_TRUE(step.touchEnabled);
  }
  static Vector2 OnTheBoard() { return {270, 500}; }
  // The middle of the reset button as the event system places it (the screen shows from Begin).
  Vector2 OnReset() const {
    const auto rect = EventSystem::current()->ScreenRectOf(*resetButton);
    EXPECT_TRUE(rect) << "the reset button is not on screen";
    return rect ? rect->center() : Vector2(-1);
  }

  ManualClock clock;
  Scene scene{clock};
  SceneObject& board = scene.CreateObject("Board");
  SceneObject& stepObject = scene.CreateObject("Step");
  DestructibleTerrain& terrain = board.AddComponent<DestructibleTerrain>();
  TerrainCutter& cutter = scene.CreateObject("Cutter").AddComponent<TerrainCutter>();
  BoardToolContact& contact = stepObject.AddComponent<BoardToolContact>();
  WoodCarveCutStep& step = stepObject.AddComponent<WoodCarveCutStep>();
  SceneObject* cap = nullptr;
  SceneObject* resetButton = nullptr;
};

}  // namespace ws::test
