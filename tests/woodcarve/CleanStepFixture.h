#pragma once
// The clean step on a small stage of its own: a 30 x 30 dust layer of 3-unit
// blocks lying flat at y 3.25 over x, z in -15 .. 15 (as a level lays its
// board), a camera straight above, a sander with its cloud, the step's screen
// with reset, finish and the swipe hint on a canvas with an event system, a
// level that runs the one step, and haptics that record what they are asked.
// Fingers are placed by the sander point they aim at.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "board/DestructibleTerrain.h"
#include "board/TerrainCutter.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "geometry/PolygonExtension.h"
#include "level/DustParticles.h"
#include "level/LevelHandler.h"
#include "level/SwipeHint.h"
#include "progress/OptionSetting.h"
#include "services/ProcessState.h"
#include "woodcarve/ClipPointCollection.h"
#include "woodcarve/SanderDust.h"
#include "woodcarve/SanderTool.h"
#include "woodcarve/WoodCarveCleanStep.h"
#include "woodcarve/WoodCarveCleanUIView.h"

namespace ws::test {

class RecordedHaptics : public Haptics {
 public:
  bool IsInitialized() const override { return true; }
  void Cancel() override {}
  void Vibrate(int64_t milliseconds) override { pulses.push_back(milliseconds); }
  void VibratePattern(std::span<const int64_t>, int) override {}
  std::vector<int64_t> pulses;
};

// Runs the clean step as a level's only step.
class OneStepLevel : public LevelHandler {
 public:
  Handle<StepBase> only;
  void Initiate() override {
    SetSteps({only});
    InitializeSteps();
  }
  void StartLevel() override { StartSteps(); }
};

struct CleanStepFixture {
  static constexpr float kDt = 1.0f / 60.0f;

  // `freshProcess` false: the process goes on from the test before (a second level of one run).
  // `ownLevel` false: no level runs the step (a test puts it in one of its own).
  explicit CleanStepFixture(bool freshProcess = true, bool ownLevel = true) {
    if (freshProcess) ProcessState::Reset(1);
    Input::Reset();
    TweenManager::Instance().KillAll();
    Screen::SetSize(540, 1170);
    OptionSetting::vibrateEnabled = true;
    Haptics::SetCurrent(&haptics);

    SceneObject& eye = scene.CreateObject("Camera");
    eye.transform().localPosition = {0, 80, 0};
    eye.transform().SetLocalEulerAngles({90, 0, 0});
    camera = &eye.AddComponent<Camera>();

    // The dust layer, turned face up.
    dustObject.transform().localPosition = {-15, 3.3f, -15};
    dustObject.transform().SetLocalEulerAngles({90, 0, 0});
    dust.blockSize = 3;
    dust.simplifyEpsilonPercent = 2;
    dust.depth = 0.05f;
    dust.faceMeshFilter = &scene.CreateObject("Face", &dustObject.transform()).AddComponent<MeshFilter>();
    dust.edgeMeshFilter = &scene.CreateObject("Edge", &dustObject.transform()).AddComponent<MeshFilter>();
    cutter.terrain = &dust;
    cutter.diameter = 4;
    cutter.radius = 2;
    points.resolution = 10;
    points.padding = 3;
    points.offset = {1.5f, 1.5f};

    SceneObject& sanderObject = scene.CreateObject("Sander", &stepObject.transform());
    sander = &sanderObject.AddComponent<SanderTool>();
    sander->rotateTransform = &scene.CreateObject("Disc", &sanderObject.transform());
    SceneObject& cloudObject = scene.CreateObject("Cloud", &stepObject.transform());
    cloud = &cloudObject.AddComponent<SanderDust>();

    // The screen: reset top left, finish top right, the hint in the middle.
    events = &scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    RectTransform::Of(canvasObject);
    canvasObject.AddComponent<Canvas>();
    SceneObject& screen = Rect("WoodCarveCleanUI", canvasObject, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform::Of(screen).StretchToParent();
    view = &screen.AddComponent<WoodCarveCleanUIView>();
    view->buttonReset = &Button("buttonReset", screen, {0, 1}, {80, -80});
    view->buttonFinish = &Button("buttonFinish", screen, {1, 1}, {-80, -80});
    SceneObject& hintObject = Rect("tutorialSwipe", screen, {0.5f, 0.5f}, {0, 0}, {100, 100});
    view->tutorialSwipe = &hintObject.AddComponent<SwipeHint>();

    step.cleanView = view;
    step.surface = &dust;
    step.sandingPointCollection = &points;
    step.pointCollection = &points;
    step.sanderTool = sander;
    step.terrainCutter = &cutter;
    step.planeHeight = 3.5f;
    step.clipOffset = {15, 15};
    step.motion.mainCamera = camera;
    step.feedback.particles = cloud;
    step.cutPfxTransform = &cloudObject;

    if (!ownLevel) return;
    level.only = &step;
    level.Initiate();
    level.StartLevel();
    Frame();
  }
  ~CleanStepFixture() {
    Input::Reset();
    TweenManager::Instance().KillAll();
    Haptics::SetCurrent(nullptr);
  }

  SceneObject& Rect(const char* name, SceneObject& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    SceneObject& o = scene.CreateObject(name, &parent.transform());
    RectTransform& r = RectTransform::Of(o);
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
  }
  ws::Button& Button(const char* name, SceneObject& parent, Vector2 anchor, Vector2 position) {
    SceneObject& o = Rect(name, parent, anchor, position, {120, 80});
    o.AddComponent<Image>();
    return o.AddComponent<ws::Button>();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) FrameDriver::Step(scene, &clock, kDt);
  }
  void Wait(float seconds) { Frame(static_cast<int>(seconds / kDt + 0.5f)); }

  // The screen point of the finger that puts the sander over clip-space point `c`.
  Vector2 FingerFor(Vector2 c) const {
    const Vector3 world(c.x - 15, 3.5f, c.y - 15);
    const Vector3 s = camera->WorldToScreenPoint(world);
    return Vector2(s.x, s.y) - step.touchOffset;
  }
  // A drag through clip-space points, `frames` frames a leg, holding `dwell`
  // frames at both ends so the sander (which trails the finger) gets there.
  void Drag(std::span<const Vector2> path, int frames = 40, int dwell = 20) {
    DragFrom(FingerFor(path.front()), path, frames, dwell);
  }
  void DragFrom(Vector2 start, std::span<const Vector2> path, int frames = 40, int dwell = 20) {
    Input::FingerDown(0, start);
    Frame(dwell + 1);
    Vector2 at = start;
    for (Vector2 c : path) {
      const Vector2 to = FingerFor(c);
      for (int k = 1; k <= frames; ++k) {
        Input::FingerMove(0, at + (to - at) * (static_cast<float>(k) / static_cast<float>(frames)));
        Frame();
      }
      at = to;
    }
    Frame(dwell);
    Input::FingerUp(0, at);
    Frame();
  }
  // A back-and-forth path over every row of check points, reaching past both ends.
  static std::vector<Vector2> EveryRow() {
    std::vector<Vector2> path;
    for (int j = 0; j < 10; ++j) {
      const float y = 1.5f + 3.0f * static_cast<float>(j);
      const bool right = j % 2 == 0;
      path.push_back({right ? -3.0f : 33.0f, y});
      path.push_back({right ? 33.0f : -3.0f, y});
    }
    return path;
  }

  std::optional<::ws::Rect> ScreenRect(const SceneObject& o) const { return events->ScreenRectOf(o); }

  double DustArea() const {
    double sum = 0;
    for (const auto& block : dust.blocks())
      for (const IntPolygon& ring : block.polygons()) {
        double twice = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
          const Vector2 a = PolygonExtension::ToVector2(ring[i]);
          const Vector2 b = PolygonExtension::ToVector2(ring[(i + 1) % ring.size()]);
          twice += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
        }
        sum += twice / 2;
      }
    return sum;
  }
  bool FinishShown() const { return view->buttonFinish->sceneObject().activeSelf(); }

  RecordedHaptics haptics;
  ManualClock clock;
  Scene scene{clock};
  Camera* camera = nullptr;
  SceneObject& stepObject = scene.CreateObject("WoodCarveCleanStep");
  SceneObject& dustObject = scene.CreateObject("Dust", &stepObject.transform());
  DestructibleTerrain& dust = dustObject.AddComponent<DestructibleTerrain>();
  TerrainCutter& cutter = scene.CreateObject("Cutter", &stepObject.transform()).AddComponent<TerrainCutter>();
  ClipPointCollection& points = stepObject.AddComponent<ClipPointCollection>();
  WoodCarveCleanStep& step = stepObject.AddComponent<WoodCarveCleanStep>();
  OneStepLevel& level = scene.CreateObject("Level").AddComponent<OneStepLevel>();
  SanderTool* sander = nullptr;
  SanderDust* cloud = nullptr;
  EventSystem* events = nullptr;
  WoodCarveCleanUIView* view = nullptr;
};

}  // namespace ws::test
