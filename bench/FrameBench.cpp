// The CPU side of drawing one frame: collecting and sorting ~50 meshes,
// laying out the interface, and the whole GL submission on SDL's offscreen
// driver (the software GPU's own work is left out: it runs after the clock
// stops). Each reports `budget_share`, the fraction of a 60 fps frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderer.h"
#include "platform/GLRenderer.h"
#include "platform/GLWindow.h"
#include "platform/RenderList.h"

namespace ws {
namespace {

std::shared_ptr<Mesh> Sphere(int seg) {
  auto m = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<Vector2> t;
  std::vector<int> tri;
  for (int i = 0; i <= seg; ++i)
    for (int j = 0; j <= seg; ++j) {
      const float th = kPi * static_cast<float>(i) / static_cast<float>(seg);
      const float ph = 2 * kPi * static_cast<float>(j) / static_cast<float>(seg);
      v.emplace_back(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
      t.emplace_back(static_cast<float>(j) / static_cast<float>(seg), static_cast<float>(i) / static_cast<float>(seg));
    }
  for (int i = 0; i < seg; ++i)
    for (int j = 0; j < seg; ++j) {
      const int a = i * (seg + 1) + j, b = a + seg + 1;
      tri.insert(tri.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  m->SetVertices(v);
  m->SetUVs(0, t);
  m->SetTriangles(tri);
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

// ~50 meshes (opaque lit and painted logs, blended particles) and a screen
// of interface panels.
struct BenchScene {
  ManualClock clock;
  Scene scene{clock};
  std::shared_ptr<Texture2D> wood = std::make_shared<Texture2D>(256, 256);
  std::shared_ptr<Texture2D> paint = std::make_shared<Texture2D>(512, 512);
  Camera* camera = nullptr;

  // `segments` of the spheres: 24 for real meshes, 1 to see the submission
  // alone with next to no vertex work for the software GPU.
  explicit BenchScene(int segments = 24) {
    Screen::SetSize(540, 1170);
    SceneObject& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -12};
    camera = &cam.AddComponent<Camera>();
    auto lit = std::make_shared<Material>("Woodshop/Lit");
    lit->SetMainTexture(wood.get());
    auto log = std::make_shared<Material>("Woodshop/Log");
    log->SetMainTexture(wood.get());
    log->SetTexture("_PaintTex", paint.get());
    auto spark = std::make_shared<Material>("Woodshop/Particle");
    auto mesh = Sphere(segments);
    for (int i = 0; i < 50; ++i) {
      SceneObject& o = scene.CreateObject("Piece");
      o.transform().localPosition = {static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 5,
                                     static_cast<float>(i % 7)};
      o.transform().localScale = Vector3(0.4f);
      o.AddComponent<MeshFilter>().mesh = mesh;
      auto& r = o.AddComponent<MeshRenderer>();
      r.SetMaterial(i % 5 == 4 ? spark : (i % 2 ? log : lit));
      r.sortingOrder = i % 3;
    }
    SceneObject& canvas = scene.CreateObject("Canvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 30; ++i) {
      SceneObject& p = scene.CreateObject("Panel", &canvas.transform());
      RectTransform& rt = RectTransform::Of(p);
      rt.anchoredPosition = {static_cast<float>(i % 5) * 180 - 360, static_cast<float>(i / 5) * 300 - 900};
      rt.sizeDelta = {160, 120};
      Image& img = p.AddComponent<Image>();
      img.shape = ImageShape::RoundedRect;
      img.cornerRadius = 40;
      img.lipHeight = 6;
    }
    scene.Step(1 / 60.f);
  }
};

constexpr double kFrameBudget = 1.0 / 60.0;

// `seconds` measured over all iterations, as a share of the frame budget.
void SetBudgetShare(benchmark::State& state, double seconds) {
  const double perFrame = state.iterations() ? seconds / static_cast<double>(state.iterations()) : 0;
  state.counters["budget_share"] = perFrame / kFrameBudget;
}

double Since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void BM_RenderListBuild(benchmark::State& state) {
  BenchScene s;
  RenderList list;
  const Matrix4x4 view = s.camera->worldToCameraMatrix();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    list.Build(s.scene, *s.camera, view);
    benchmark::DoNotOptimize(list.items().data());
  }
  SetBudgetShare(state, Since(start));
}
BENCHMARK(BM_RenderListBuild);

void BM_InterfaceList(benchmark::State& state) {
  BenchScene s;
  UIRenderer builder;
  UIDrawList list;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    builder.Build(s.scene, list);
    benchmark::DoNotOptimize(list.indices.data());
  }
  SetBudgetShare(state, Since(start));
}
BENCHMARK(BM_InterfaceList);

// The whole submission: both lists, state, uniforms, texture and buffer
// uploads when versions move (the paint texture moves every frame, as while
// spraying).
void BM_FrameSubmission(benchmark::State& state) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video driver");
    return;
  }
  std::string error;
  GLWindow window = GLWindow::Open({.width = 540, .height = 1170, .vsync = false}, error);
  GLRenderer renderer;
  if (!window || !renderer.Init(window.dialect(), error)) {
    state.SkipWithError(error.c_str());
    SDL_Quit();
    return;
  }
  {
    BenchScene s(static_cast<int>(state.range(0)));
    double total = 0;
    for (auto _ : state) {
      s.paint->Apply();
      const auto start = std::chrono::steady_clock::now();
      renderer.Render(&s.scene, 540, 1170);
      const double t = Since(start);
      state.SetIterationTime(t);
      total += t;
      glFinish();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    SetBudgetShare(state, total);
  }
  renderer.Shutdown();
  window.Close();
  SDL_Quit();
}
// Arg: sphere segments (24 real meshes; 1 leaves llvmpipe next to nothing,
// which is closer to what a hardware driver costs the CPU).
BENCHMARK(BM_FrameSubmission)->Arg(24)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws
