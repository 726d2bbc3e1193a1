// One sanding pass on a mid-game piece: the run within the sponge's reach
// simplified and rounded, the new edge handed to the profile, its collider and
// turned mesh rebuilt. Reported as a share of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/Clock.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/PolygonExtension.h"
#include "woodturning/Sponge.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/WoodShapeController.h"
#include "support/AllocationCounter.h"

namespace ws {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// A 7.5 x 1.8 log turned into a vase with chisel ridges: `corners` points, every other one
// 0.02 proud, so the sponge has zigzags to take off.
IntPolygon RidgedProfile(int corners) {
  std::vector<Vector2> points{{-3.75f, 0}};
  for (int i = 0; i < corners; ++i) {
    const float x = -3.7f + 7.4f * static_cast<float>(i) / static_cast<float>(corners - 1);
    points.emplace_back(x, -(0.95f + 0.4f * std::sin(1.1f * x) + ((i % 2) ? 0.02f : -0.02f)));
  }
  points.emplace_back(3.75f, 0);
  return PolygonExtension::ToPolygon(points);
}

void BM_SpongePassMidGame(benchmark::State& state) {
  ManualClock clock;
  Scene scene{clock};
  SceneObject& log = scene.CreateObject("Log");
  log.AddComponent<MeshFilter>();
  log.AddComponent<MeshRenderer>();
  auto& wood = log.AddComponent<WoodShapeController>();
  wood.width = 7.5f;
  wood.height = 1.8f;
  wood.edgeCollider2D = &scene.CreateObject("LogCollider").AddComponent<EdgeCollider2D>();
  auto& builder = log.AddComponent<TurningMeshBuilder>();
  builder.Initiate();
  wood.InitOrResetState();
  wood.SetPolygon(RidgedProfile(static_cast<int>(state.range(0))));
  const std::vector<Vector2> start = wood.Edge();
  auto& sponge = scene.CreateObject("Sponge").AddComponent<Sponge>();
  sponge.woodShapeController = &wood;
  // The slider's starting width, pressed under the piece's middle.
  sponge.size = {0.475f, 0.52f};
  const float radius = 0.95f + 0.4f * std::sin(0.0f);
  sponge.UpdatePoints({0, -radius - 0.23f});

  double seconds = 0;
  uint64_t allocations = 0;
  double pointsAdded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    wood.SetEdge(start);
    sponge.Prepare();
    // The frame's physics step settles the rebuilt collider, as every frame of the game does.
    clock.Advance(kFrameSeconds);
    scene.Step(static_cast<float>(kFrameSeconds));
    const size_t before = sponge.points.size();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const bench::AllocationCounter region;
    sponge.ExecuteSpongeClipping();
    allocations += region.Count();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    pointsAdded = static_cast<double>(sponge.points.size()) - static_cast<double>(before);
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["frameShare"] = seconds / n / kFrameSeconds;
  state.counters["allocsPerPass"] = static_cast<double>(allocations) / n;
  state.counters["edgePoints"] = static_cast<double>(start.size());
  state.counters["pointsAdded"] = pointsAdded;
}
BENCHMARK(BM_SpongePassMidGame)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws
