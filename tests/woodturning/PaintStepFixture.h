/*
 * Builds the whole painting set-up in its constructor and drives it frame by frame. A simulated
 * spray is copied into the paint texture and snapshotted, then the pattern and decal steps are
 * pointed at the same three textures, initialised and started, but not begun: a test calls Begin
 * on the step it wants. Frame then feeds input, clock, scene and that step in a fixed order. Tests
 * compare the paint with `atSpray` to see what a step has changed.
 */
#pragma once
// A sprayed piece standing upright in front of the game camera, with the
// level's three paint textures and the pattern and decal steps over them,
// on a manual clock: what the painting steps and their bars are tested on.
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Texture2D.h"
#include "paint/PaintPass.h"
#include "paint/Painter.h"
#include "paint/PatternPaintShader.h"
#include "paint/UVSpaceBrushShader.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/WoodturningDecalPaintStep.h"
#include "woodturning/WoodturningPatternPaintStep.h"

namespace ws::test {

// Each call returns a separate texture, so two results are different objects even when they have
// the same colour.
inline std::shared_ptr<Texture2D> Solid(Color c, int size = 4) {
  auto t = std::make_shared<Texture2D>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->SetPixel(x, y, c);
  t->Apply();
  return t;
}

// Opaque in the left half of the tile, clear in the right.
inline std::shared_ptr<Texture2D> HalfTile() {
  auto t = std::make_shared<Texture2D>(8, 8);
  // Columns 0 to 3 are opaque white and 4 to 7 fully clear, so a tile at scale 1 covers exactly
  // half of a texture of even width.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) t->SetPixel(x, y, x < 4 ? Color(1, 1, 1, 1) : Color(0, 0, 0, 0));
  // Without point sampling the edge between the halves would be blended, and exact texel counts
  // would fail.
  t->filterMode = FilterMode::Point;
  t->Apply();
  return t;
}

// Compares by position in the pixel array, so both textures must have the same size; `b` is not
// checked.
inline int CountDifferent(const Texture& a, const Texture& b) {
  int n = 0;
  for (size_t i = 0; i < a.Pixels().size(); ++i) n += a.Pixels()[i] != b.Pixels()[i];
  return n;
}

// Keeps the present contents as an independent texture, for comparison after the paint has
// changed.
inline Texture2D Copy(const Texture& t) {
  Texture2D out(t.width(), t.height());
  Graphics::CopyTexture(t, out);
  return out;
}

// Not a gtest class itself, so test classes take it as a second base beside Test or TestWithParam.
class PaintStepFixture {
 public:
  static constexpr Color kSpray{0.2f, 0.6f, 0.9f, 1};

  explicit PaintStepFixture(int textureSize = 512) : paint(textureSize, textureSize, 16),
      scratch(textureSize, textureSize, 16), cached(textureSize, textureSize, 16) {
    // Comes before the materials further down, which are created by shader name.
    PaintPass::RegisterShaders();
    Screen::SetSize(540, 1170);
    // Input is shared by all tests, so touches left by an earlier one are dropped here and again
    // in the destructor.
    Input::Reset();
    scene->CreateObject("MainCamera").AddComponent<Camera>();
    camera = scene->FindObjectOfType<Camera>();
    SceneObject& piece = scene->CreateObject("Wood");
    piece.transform().localPosition = {0, 0, 9};
    // The mesh is built along x; a quarter turn about z stands it upright.
    piece.transform().localRotation = glm::angleAxis(90.0f * kDeg2Rad, Vector3(0, 0, 1));
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector2> edge;
    // 41 points of equal radius 1.2, from x = -3 (k = 0) through 0 (k = 20) to 3 (k = 40): a plain
    // cylinder.
    for (int k = 0; k <= 40; ++k) edge.emplace_back(-3 + 6 * k / 40.0f, 1.2f);
    TurningMeshBuilder::BuildMesh(*mesh, edge, Vector2(0), 6, 1.8f, 48);
    piece.AddComponent<MeshFilter>().mesh = mesh;
    renderer = &piece.AddComponent<MeshRenderer>();

    // The spray step's result: the left half of the texture sprayed, then the snapshot.
    Texture2D spray(textureSize, textureSize);
    for (int y = 0; y < textureSize; ++y)
      for (int x = 0; x < textureSize / 2; ++x) spray.SetPixel(x, y, kSpray);
    spray.Apply();
    Graphics::CopyTexture(spray, paint);
    // Must follow the copy, since the snapshot is what both steps return to on a reset.
    PaintPass::Snapshot(paint, cached);

    ui = &scene->CreateObject("StepUI");
    SceneObject& steps = scene->CreateObject("Steps");
    pattern = &steps.AddComponent<WoodturningPatternPaintStep>();
    pattern->SetTexture(&paint, &scratch, &cached);
    pattern->patternPaintMaterial = std::make_shared<Material>(PatternPaintShader::kName);
    pattern->clearTexture = Solid(Color(0, 0, 0, 0), 1);
    pattern->subjectRenderer = renderer;
    pattern->objectUI = ui;
    painter = &steps.AddComponent<Painter>();
    painter->brushSize = 120;
    painter->brushTexture = Solid(Color(1, 0.8f, 0, 1), 16);
    decal = &steps.AddComponent<WoodturningDecalPaintStep>();
    decal->SetTexture(&paint, &scratch, &cached);
    decal->uvSpaceMaterial = std::make_shared<Material>(UVSpaceBrushShader::kName);
    decal->subjectRenderer = renderer;
    decal->painter = painter;
    decal->camera = camera;
    decal->objectUI = ui;
    // The casts give the list a single element type; the two step pointers would not deduce one.
    for (StepBase* s : {static_cast<StepBase*>(pattern), static_cast<StepBase*>(decal)}) {
      s->Initialize();
      s->StartLevel();
    }
    atSpray = Copy(paint);
  }
  ~PaintStepFixture() {
    // The textures are declared after the scene and so would be destroyed before it, while the
    // steps still hold their addresses. Resetting the scene first avoids that.
    scene.reset();
    Input::Reset();
    RenderTexture::active = nullptr;
  }

  // One frame of `step`, touches first, as the level handler runs it.
  void Frame(StepBase& step) {
    // Input comes first so a finger put down before the call is seen in this same frame. Only the
    // step passed in gets its OnUpdate here.
    Input::BeginFrame(kDt);
    clock.Advance(kDt);
    scene->Step(kDt);
    step.OnUpdate(kDt);
  }
  // The piece's middle on screen, pixels.
  Vector2 PieceOnScreen() const {
    // Depends on the current screen size, so it has to be asked again after Screen::SetSize.
    const Vector3 p = camera->WorldToScreenPoint(renderer->transform().position());
    return {p.x, p.y};
  }

  // Sixty calls of Frame make one second.
  static constexpr float kDt = 1.0f / 60.0f;
  // Declared before the scene, whose initialiser takes a reference to it.
  ManualClock clock;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(clock);
  RenderTexture paint, scratch, cached;
  Camera* camera = nullptr;
  MeshRenderer* renderer = nullptr;
  SceneObject* ui = nullptr;
  Painter* painter = nullptr;
  WoodturningPatternPaintStep* pattern = nullptr;
  WoodturningDecalPaintStep* decal = nullptr;
  Texture2D atSpray{1, 1};
};

}  // namespace ws::test
