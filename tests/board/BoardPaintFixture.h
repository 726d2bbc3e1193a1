#pragma once
// A small board paint scene on a manual clock: a camera looking down at the
// board square, the stencil paper with its two faces, fold mask and corner
// poses, a fake interface layer that claims a touch when asked, and a level
// of two colour layers (left and right half), two overlapping shadow bands and one
// decoration, rasterised at a small texture size.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "board/BoardPaintShader.h"
#include "board/BoardPaintStepBase.h"
#include "board/LevelProperty.h"
#include "board/StencilPaperController.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Material.h"
#include "engine/PointerOverUI.h"
#include "engine/Random.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/TweenManager.h"

namespace ws::test {

class FakeInterface : public PointerOverUI {
 public:
  bool over = false;
  bool IsPointerOverGameObject(int) const override { return over; }
};

// Level units are board units here: the picture's larger side is the target span.
inline std::shared_ptr<LevelProperty> PaintLevel(int shadows = 2) {
  using nlohmann::json;
  auto box = [](float x0, float y0, float x1, float y1) {
    return json::array({json::array({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})});
  };
  json level = {{"id", "paint"},
                {"spriteSize", {LevelProperty::kTargetSpan, LevelProperty::kTargetSpan}},
                {"center", {0, 0}},
                {"points", {{-12, -12}, {12, -12}, {12, 12}, {-12, 12}}},
                {"layers",
                 {{{"color", "#FF0000"}, {"polygons", box(-12, -12, -1, 12)}},
                  {{"color", "#0000FF"}, {"polygons", box(1, -12, 12, 12)}}}},
                {"decor", {{{"color", "#00FF00"}, {"polygons", box(-2, -2, 2, 2)}}}}};
  json bands = json::array();
  if (shadows > 0) bands.push_back({{"polygons", box(-12, 4, 12, 12)}});
  if (shadows > 1) bands.push_back({{"polygons", box(-12, -12, 12, 8)}});
  level["shadows"] = bands;
  return LevelProperty::Parse(level.dump(), "paint fixture");
}

class BoardPaintFixture {
 public:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr int kTextureSize = 64;

  BoardPaintFixture() {
    BoardPaintShader::RegisterShaders();
    Screen::SetSize(540, 1170);
    Input::Reset();
    Random::InitState(7);
    SceneObject& cam = scene->CreateObject("MainCamera");
    cam.transform().localPosition = {0, 40, -23};
    cam.transform().SetLocalEulerAngles({60, 0, 0});
    camera = &cam.AddComponent<Camera>();
    ui = &scene->CreateObject("EventSystem").AddComponent<FakeInterface>();

    SceneObject& root = scene->CreateObject("Level");
    SceneObject& sheet = scene->CreateObject("StencilPaper", &root.transform());
    paper = &sheet.AddComponent<StencilPaperController>();
    auto face = [&](const char* name, Transform* parent, const char* shader) -> MeshRenderer& {
      SceneObject& o = scene->CreateObject(name, parent);
      o.AddComponent<MeshFilter>();
      auto& r = o.AddComponent<MeshRenderer>();
      r.SetMaterial(std::make_shared<Material>(shader));
      return r;
    };
    auto point = [&](const char* name, Transform* parent, Vector3 at) -> SceneObject& {
      SceneObject& o = scene->CreateObject(name, parent);
      o.transform().localPosition = at;
      return o;
    };
    paper->frontfaceMeshRenderer = &face("Front", &sheet.transform(), "Woodshop/StencilPaper");
    paper->frontPoint = &point("FrontPoint", &sheet.transform(), {-15, 0, -15});
    SceneObject& corner = point("BackPoint", &sheet.transform(), StencilPaperController::kCornerStart);
    paper->backPoint = &corner;
    paper->backfaceMeshRenderer = &face("Back", &corner.transform(), "Woodshop/StencilPaperBack");
    paper->maskTransform = &point("FoldMask", &sheet.transform(), {0, 0, 0});
    paper->curlShowFrom = &point("CornerFrom", &sheet.transform(), {-15, 0.05f, -15});
    paper->curlShowTo = &point("CornerTo", &sheet.transform(), StencilPaperController::kCornerStart);
    paperIn = &point("PaperIn", &root.transform(), {-40, 0, -10});

    woodSurface = std::make_shared<Material>("Woodshop/BoardSurface");
    shadowMaterial = std::make_shared<Material>(BoardPaintShader::kShadowName);
    decorMaterial = std::make_shared<Material>(BoardPaintShader::kDecorName);
    level = PaintLevel();
    // The same rasters the step makes of its own copy, for the checks.
    level->BuildTextures(kTextureSize);
    stepObject = &scene->CreateObject("PaintStep", &root.transform());
  }
  ~BoardPaintFixture() {
    scene.reset();
    Input::Reset();
    RenderTexture::active = nullptr;
  }

  // The parts both steps take from the scene.
  void Wire(BoardPaintStepBase& step) {
    step.textureSize = kTextureSize;
    step.levelProperty = level;
    step.camera = camera;
    step.paperController = paper;
    step.paperPositionIn = paperIn;
    step.woodSurfaceMaterial = woodSurface;
    step.woodPaintMaterial_Shadow = shadowMaterial;
    step.woodPaintMaterial_Decor = decorMaterial;
  }

  void Frame(StepBase& step) {
    Input::BeginFrame(kDt);
    clock.Advance(kDt);
    scene->Step(kDt);
    step.OnUpdate(kDt);
  }
  // Frames until `done` holds; false when it never did within `frames`.
  bool RunUntil(StepBase& step, const std::function<bool()>& done, int frames = 1200) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Frame(step);
    }
    return done();
  }
  void Run(StepBase& step, int frames) {
    for (int i = 0; i < frames; ++i) Frame(step);
  }
  Vector2 OnScreen(Vector3 world) const {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // A drag on the paper plane from `from` to `to` (scene x, z) in `steps` moves, then up.
  void Drag(StepBase& step, Vector2 from, Vector2 to, int steps = 12, bool release = true) {
    const float y = 3.25f;
    Input::FingerDown(0, OnScreen({from.x, y, from.y}));
    Frame(step);
    for (int i = 1; i <= steps; ++i) {
      const Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      Input::FingerMove(0, OnScreen({p.x, y, p.y}));
      Frame(step);
    }
    if (!release) return;
    Input::FingerUp(0, OnScreen({to.x, y, to.y}));
    Frame(step);
  }
  // The texel of the board paint space under scene point (x, z).
  static glm::ivec2 TexelOf(float x, float z, int size = kTextureSize) {
    return {static_cast<int>((x / 15 + 1) / 2 * static_cast<float>(size)),
            static_cast<int>((-z / 15 + 1) / 2 * static_cast<float>(size))};
  }

  ManualClock clock;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(clock);
  Camera* camera = nullptr;
  FakeInterface* ui = nullptr;
  StencilPaperController* paper = nullptr;
  SceneObject* paperIn = nullptr;
  SceneObject* stepObject = nullptr;
  std::shared_ptr<Material> woodSurface;
  std::shared_ptr<Material> shadowMaterial;
  std::shared_ptr<Material> decorMaterial;
  std::shared_ptr<LevelProperty> level;
};

}  // namespace ws::test
