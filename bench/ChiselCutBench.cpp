// One chisel cut on the lathe: the profile difference, edge extraction and smoothing,
// the collider and the turned mesh, next to the bare clipper difference it is built on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/PolygonClipper.h"
#include "geometry/PolygonExtension.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/WoodShapeController.h"
#include "support/AllocationCounter.h"

namespace ws {
namespace {

// A 7.5 x 1.8 log turned into a vase, sampled at `corners` points. A ripple deeper than the
// simplification tolerance keeps every corner, so the edge grows with `corners`.
IntPolygon MidGameProfile(int corners, float ripple) {
  std::vector<Vector2> points{{-3.75f, 0}};
  for (int i = 0; i < corners; ++i) {
    const float x = -3.7f + 7.4f * static_cast<float>(i) / static_cast<float>(corners - 1);
    const float offset = (i % 2) ? ripple : -ripple;
    points.emplace_back(x, -(0.95f + 0.4f * std::sin(1.1f * x) + offset));
  }
  points.emplace_back(3.75f, 0);
  return PolygonExtension::ToPolygon(points);
}

// The swept blade of one frame of a stroke: 0.12 wide, reaching 0.6 deep into the wood.
IntPolygon ChiselSweep() {
  const std::vector<Vector2> sweep{{0.2f, -2.5f}, {0.32f, -2.5f}, {0.32f, -0.6f}, {0.2f, -0.6f}};
  return PolygonExtension::ToPolygon(sweep);
}

struct Lathe {
  ManualClock clock;
  Scene scene{clock};
  SceneObject& log = scene.CreateObject("Log");
  SceneObject& colliderObject = scene.CreateObject("LogCollider", &log.transform());
  WoodShapeController& wood = log.AddComponent<WoodShapeController>();
  TurningMeshBuilder* builder = nullptr;

  Lathe() {
    wood.width = 7.5f;
    wood.height = 1.8f;
    wood.edgeCollider2D = &colliderObject.AddComponent<EdgeCollider2D>();
    log.AddComponent<MeshFilter>();
    log.AddComponent<MeshRenderer>();
    builder = &log.AddComponent<TurningMeshBuilder>();
    builder->Initiate();
    wood.InitOrResetState();
  }
  void Shape(int corners, float ripple) {
    wood.polygon = MidGameProfile(corners, ripple);
    wood.ReverseSimplify();
    Frame();
  }
  // Lets the physics step settle the rebuilt collider, as every frame of the game does.
  void Frame() {
    clock.Advance(1.0 / 60.0);
    scene.Step(1.0f / 60.0f);
  }
};

// The cut repeats in the same place, as while the chisel rests against the wood: after the
// first frame it removes nothing new but does all the work of a cut.
void RunCut(benchmark::State& state, Lathe& lathe) {
  const IntPolygon sweep = ChiselSweep();
  // Warm-up: the first cuts and frames size every scratch buffer.
  for (int i = 0; i < 3; ++i) {
    lathe.wood.Clip(sweep);
    lathe.Frame();
  }
  IntPolygons bare;
  double cutSeconds = 0, bareSeconds = 0;
  uint64_t cutAllocations = 0, frameAllocations = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bench::AllocationCounter cutRegion;
    lathe.wood.Clip(sweep);
    cutAllocations += cutRegion.Count();
    const auto t1 = std::chrono::steady_clock::now();
    PolygonClipper clipper;
    clipper.AddPolygon(*lathe.wood.polygon, PolyType::Subject);
    clipper.AddPolygon(sweep, PolyType::Clip);
    clipper.Execute(ClipType::Difference, bare);
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bare.data());
    cutSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    // One cut per frame: the frame's physics step settles the rebuilt collider.
    state.PauseTiming();
    const bench::AllocationCounter frameRegion;
    lathe.Frame();
    frameAllocations += frameRegion.Count();
    state.ResumeTiming();
  }
  // Heap allocations per cut and per frame around it after warm-up; the goal is 0.
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["allocsPerCut"] = static_cast<double>(cutAllocations) / n;
  state.counters["allocsPerFrame"] = static_cast<double>(frameAllocations) / n;
  state.counters["edgePoints"] = static_cast<double>(lathe.wood.Edge().size());
  state.counters["meshVertices"] = static_cast<double>(lathe.builder->mesh->VertexCount());
  state.counters["cutOverBareClipper"] = bareSeconds > 0 ? cutSeconds / bareSeconds : 0;
}

void BM_ChiselCutMidGame(benchmark::State& state) {
  Lathe lathe;
  lathe.Shape(60, 0.0f);
  RunCut(state, lathe);
}
BENCHMARK(BM_ChiselCutMidGame)->Unit(benchmark::kMicrosecond);

void BM_BareClipperDifference(benchmark::State& state) {
  Lathe lathe;
  lathe.Shape(60, 0.0f);
  const IntPolygon sweep = ChiselSweep();
  lathe.wood.Clip(sweep);
  const IntPolygon profile = *lathe.wood.polygon;
  IntPolygons solution;
  for (auto _ : state) {
    PolygonClipper clipper;
    clipper.AddPolygon(profile, PolyType::Subject);
    clipper.AddPolygon(sweep, PolyType::Clip);
    clipper.Execute(ClipType::Difference, solution);
    benchmark::DoNotOptimize(solution.data());
  }
}
BENCHMARK(BM_BareClipperDifference)->Unit(benchmark::kMicrosecond);

// The argument is the edge size to reach: 50, 200, 800 points.
void BM_ChiselCutByEdgePoints(benchmark::State& state) {
  const auto target = static_cast<size_t>(state.range(0));
  Lathe lathe;
  const IntPolygon sweep = ChiselSweep();
  for (int corners = 4; lathe.wood.Edge().size() < target; ++corners) {
    lathe.Shape(corners, 0.02f);
    lathe.wood.Clip(sweep);
    lathe.Frame();
  }
  RunCut(state, lathe);
}
BENCHMARK(BM_ChiselCutByEdgePoints)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws
