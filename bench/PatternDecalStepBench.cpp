// The pattern and decal steps on a vase standing in front of the game camera,
// with the level's 512 x 512 paint textures: one pattern pick (restore from the
// snapshot, then the full-texture pattern pass over a catalogue tile) and one
// decal stamp (the frame a touch lands, through the step's touch path), each as
// a share of the 16.7 ms frame, with the allocations they make once warm; the
// pick also against its bare limit, one plain copy from the snapshot into the
// paint.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "content/art/ItemArt.h"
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
#include "support/AllocationCounter.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/WoodturningDecalPaintStep.h"
#include "woodturning/WoodturningPatternPaintStep.h"

namespace ws {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kDt = 1.0f / 60.0f;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The vase of the paint benchmark, upright 9 units in front of the camera, sprayed.
struct PaintSteps {
  ManualClock clock;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(clock);
  RenderTexture paint{512, 512, 16}, scratch{512, 512, 16}, cached{512, 512, 16};
  WoodturningPatternPaintStep* pattern = nullptr;
  WoodturningDecalPaintStep* decal = nullptr;
  Camera* camera = nullptr;
  Transform* piece = nullptr;

  PaintSteps() {
    PaintPass::RegisterShaders();
    Screen::SetSize(540, 1170);
    camera = &scene->CreateObject("MainCamera").AddComponent<Camera>();
    SceneObject& wood = scene->CreateObject("Wood");
    piece = &wood.transform();
    piece->localPosition = {0, -1, 9};
    piece->localRotation = glm::angleAxis(90.0f * kDeg2Rad, Vector3(0, 0, 1));
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector2> edge;
    for (int i = 0; i < 60; ++i) {
      const float x = -3.7f + 7.4f * static_cast<float>(i) / 59.0f;
      edge.emplace_back(x, 0.95f + 0.4f * std::sin(1.1f * x));
    }
    TurningMeshBuilder::BuildMesh(*mesh, edge, Vector2(0), 7.5f, 1.8f, 50);
    wood.AddComponent<MeshFilter>().mesh = mesh;
    auto& renderer = wood.AddComponent<MeshRenderer>();
    Texture2D spray(512, 512);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) spray.SetPixel(x, y, Color(0.9f, 0.5f, 0.3f, (x / 64) % 2 ? 1.0f : 0.0f));
    spray.Apply();
    Graphics::CopyTexture(spray, paint);
    PaintPass::Snapshot(paint, cached);

    SceneObject& steps = scene->CreateObject("Steps");
    pattern = &steps.AddComponent<WoodturningPatternPaintStep>();
    pattern->SetTexture(&paint, &scratch, &cached);
    pattern->patternPaintMaterial = std::make_shared<Material>(PatternPaintShader::kName);
    pattern->subjectRenderer = &renderer;
    auto& painter = steps.AddComponent<Painter>();
    painter.brushSize = 0.22f * 540;
    painter.brushTexture = ItemArt::MakeDecal("bird");
    decal = &steps.AddComponent<WoodturningDecalPaintStep>();
    decal->SetTexture(&paint, &scratch, &cached);
    decal->uvSpaceMaterial = std::make_shared<Material>(UVSpaceBrushShader::kName);
    decal->subjectRenderer = &renderer;
    decal->painter = &painter;
    decal->camera = camera;
    pattern->Initialize();
    decal->Initialize();
  }
  ~PaintSteps() { RenderTexture::active = nullptr; }

  // One frame of the decal step; a finger lands on the piece's middle when `land`.
  void DecalFrame(bool land) {
    const Vector3 at = camera->WorldToScreenPoint(piece->position());
    if (land)
      Input::FingerDown(0, {at.x, at.y});
    else
      Input::FingerUp(0, {at.x, at.y});
    Input::BeginFrame(kDt);
    decal->OnUpdate(kDt);
  }
};

void BM_PatternPick(benchmark::State& state) {
  PaintSteps steps;
  steps.pattern->Begin();
  const auto stripes = ItemArt::MakePattern("stripes"), scales = ItemArt::MakePattern("scales");
  steps.pattern->UpdatePatternColor(Color(0.12f, 0.65f, 0.63f, 1));
  bool flip = false;
  for (int i = 0; i < 4; ++i) steps.pattern->UpdatePatternTexture(flip ? stripes : scales, {6, 2});
  // The bare limit: one pass that reads the snapshot and writes the paint, a plain copy.
  Texture2D bare(512, 512);
  double seconds = 0, bareSeconds = 0;
  uint64_t allocations = 0;
  long picks = 0;
  for (auto _ : state) {
    flip = !flip;
    const bench::AllocationCounter region;
    const auto t0 = std::chrono::steady_clock::now();
    steps.pattern->UpdatePatternTexture(flip ? stripes : scales, {6, 2});
    seconds += Seconds(std::chrono::steady_clock::now() - t0);
    allocations += region.Count();
    state.PauseTiming();
    const auto c0 = std::chrono::steady_clock::now();
    Graphics::CopyTexture(steps.cached, bare);
    bareSeconds += Seconds(std::chrono::steady_clock::now() - c0);
    benchmark::DoNotOptimize(bare.Pixels().data());
    state.ResumeTiming();
    ++picks;
  }
  const double pick = seconds / static_cast<double>(picks);
  state.counters["pickUs"] = pick * 1e6;
  state.counters["pickOverBareCopy"] = bareSeconds > 0 ? seconds / bareSeconds : 0;
  state.counters["pickShareOfFramePct"] = 100 * pick / kFrameSeconds;
  state.counters["allocationsPerPick"] = static_cast<double>(allocations) / static_cast<double>(picks);
}
BENCHMARK(BM_PatternPick)->Unit(benchmark::kMicrosecond);

void BM_DecalStamp(benchmark::State& state) {
  PaintSteps steps;
  steps.decal->Begin();
  for (int i = 0; i < 10; ++i) {  // warm: the position map built, the buffers sized
    steps.DecalFrame(true);
    steps.DecalFrame(false);
  }
  double seconds = 0;
  uint64_t allocations = 0;
  long stamps = 0;
  for (auto _ : state) {
    const bench::AllocationCounter region;
    const auto t0 = std::chrono::steady_clock::now();
    steps.DecalFrame(true);
    seconds += Seconds(std::chrono::steady_clock::now() - t0);
    allocations += region.Count();
    state.PauseTiming();
    steps.DecalFrame(false);
    state.ResumeTiming();
    ++stamps;
  }
  const double stamp = seconds / static_cast<double>(stamps);
  state.counters["stampUs"] = stamp * 1e6;
  state.counters["stampShareOfFramePct"] = 100 * stamp / kFrameSeconds;
  state.counters["allocationsPerStamp"] = static_cast<double>(allocations) / static_cast<double>(stamps);
}
BENCHMARK(BM_DecalStamp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws
