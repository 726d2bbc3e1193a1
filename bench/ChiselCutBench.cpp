// One chisel cut on the lathe: the profile difference, edge extraction and smoothing,
// the collider and the turned mesh, next to the bare clipper difference it is built on;
// then the physics step that settles the new collider, next to a step without a cut.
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
#include "engine/physics2d/Physics2DWorld.h"
#include "geometry/PolygonClipper.h"
#include "geometry/PolygonExtension.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/WoodShapeController.h"
#include "support/AllocationCounter.h"

namespace ws {
namespace {

// The vase's radius along the axis, before its ripple.
float VaseRadius(float x) { return 0.95f + 0.4f * std::sin(1.1f * x); }

// A 7.5 x 1.8 log turned into a vase, sampled at `corners` points. A ripple deeper than the
// simplification tolerance keeps every corner, so the edge grows with `corners`.
IntPolygon MidGameProfile(int corners, float ripple) {
  std::vector<Vector2> points{{-3.75f, 0}};
  for (int i = 0; i < corners; ++i) {
    const float x = -3.7f + 7.4f * static_cast<float>(i) / static_cast<float>(corners - 1);
    const float offset = (i % 2) ? ripple : -ripple;
    points.emplace_back(x, -(VaseRadius(x) + offset));
  }
  points.emplace_back(3.75f, 0);
  return PolygonExtension::ToPolygon(points);
}

// The swept blade of one frame of a stroke: 0.12 wide from `x`, biting 0.03 under the vase.
IntPolygon ChiselSweep(float x) {
  const float floor = -(VaseRadius(x + 0.06f) - 0.03f);
  const std::vector<Vector2> sweep{{x, -2.5f}, {x + 0.12f, -2.5f}, {x + 0.12f, floor}, {x, floor}};
  return PolygonExtension::ToPolygon(sweep);
}

// A stroke is kFramesPerStroke frames along the axis, 0.04 a frame, starting at one of a few
// places; the piece is turned afresh between strokes, so the edge keeps about its size.
constexpr int kFramesPerStroke = 16;
constexpr float kStrokeStarts[] = {-2.9f, 0.3f, -1.3f, 1.9f, -0.5f};

struct Lathe {
  ManualClock clock;
  Scene scene{clock};
  SceneObject& log = scene.CreateObject("Log");
  SceneObject& colliderObject = scene.CreateObject("LogCollider", &log.transform());
  SceneObject& blade = scene.CreateObject("Blade");
  WoodShapeController& wood = log.AddComponent<WoodShapeController>();
  TurningMeshBuilder* builder = nullptr;
  int corners = 60;
  float ripple = 0;

  Lathe() {
    wood.width = 7.5f;
    wood.height = 1.8f;
    auto& collider = colliderObject.AddComponent<EdgeCollider2D>();
    collider.oneSided = true;  // as the lathe has it
    collider.shapeTolerance = 0.0003f;
    wood.edgeCollider2D = &collider;
    log.AddComponent<MeshFilter>();
    log.AddComponent<MeshRenderer>();
    builder = &log.AddComponent<TurningMeshBuilder>();
    builder->Initiate();
    wood.InitOrResetState();
    // The chisel's blade as the game has it: a trigger on a kinematic body, resting on the wood.
    blade.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    auto& box = blade.AddComponent<BoxCollider2D>();
    box.isTrigger = true;
    box.size = {0.12f, 0.3f};
  }
  void Shape(int cornerCount, float rippleDepth) {
    corners = cornerCount;
    ripple = rippleDepth;
    // Copied into the profile's buffer, as a cut's result is: a fresh vector would be a new buffer.
    const IntPolygon fresh = MidGameProfile(corners, ripple);
    if (wood.polygon)
      *wood.polygon = fresh;
    else
      wood.polygon = fresh;
    wood.ReverseSimplify();
    Frame();
  }
  // Lets the physics step settle the rebuilt collider, as every frame of the game does.
  void Frame() {
    clock.Advance(1.0 / 60.0);
    scene.Step(1.0f / 60.0f);
  }
  // Where frame `i` of the strokes cuts; the piece is turned afresh as a stroke begins.
  float StrokeX(long i) {
    const long stroke = i / kFramesPerStroke, frame = i % kFramesPerStroke;
    if (frame == 0 && i > 0) Shape(corners, ripple);
    return kStrokeStarts[stroke % std::size(kStrokeStarts)] + 0.04f * static_cast<float>(frame);
  }
  // The blade rides the stroke, `ahead` past the cut at `x`: it moves before every step, as the chisel does.
  void PlaceBlade(float x, float ahead) {
    const float at = x + 0.06f + ahead;
    blade.transform().localPosition = Vector3(at, -(VaseRadius(at) - 0.1f), 0);
  }
  Physics2DWorld& World() { return scene.System<Physics2DWorld>(); }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Every timed cut removes new wood, as a stroke does, so the work follows what a cut changes.
// With `byLibrary` the allocations are told apart (ClipperLib's, the game's) and the times,
// slowed by that, are not reported.
void RunCut(benchmark::State& state, Lathe& lathe, bool byLibrary) {
  // Warm-up: one round of the strokes sizes every scratch buffer.
  long frame = 0;
  for (; frame < static_cast<long>(std::size(kStrokeStarts)) * kFramesPerStroke; ++frame) {
    const float x = lathe.StrokeX(frame);
    lathe.wood.Clip(ChiselSweep(x));
    lathe.PlaceBlade(x, 0);
    lathe.Frame();
  }
  IntPolygon before;
  IntPolygons bare;
  double cutSeconds = 0, bareSeconds = 0, stepAfterCutSeconds = 0, plainStepSeconds = 0, edgePoints = 0;
  uint64_t cutAllocations = 0, clipperAllocations = 0, stepAllocations = 0, frameAllocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const float x = lathe.StrokeX(frame++);
    const IntPolygon sweep = ChiselSweep(x);
    before = *lathe.wood.polygon;
    state.ResumeTiming();

    const auto t0 = std::chrono::steady_clock::now();
    {
      const bench::AllocationCounter cutRegion(byLibrary ? "libpolyclipping" : nullptr);
      lathe.wood.Clip(sweep);
      cutAllocations += cutRegion.Count();
      clipperAllocations += cutRegion.CountInLibrary();
    }
    const auto t1 = std::chrono::steady_clock::now();
    PolygonClipper clipper;
    clipper.AddPolygon(before, PolyType::Subject);
    clipper.AddPolygon(sweep, PolyType::Clip);
    clipper.Execute(ClipType::Difference, bare);
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bare.data());
    // The physics step right after the cut, then one with nothing changed; the blade moves
    // half a cut's way before each.
    lathe.PlaceBlade(x, 0);
    const auto t2b = std::chrono::steady_clock::now();
    const bench::AllocationCounter stepRegion;
    lathe.World().FixedStep(0.02f);
    stepAllocations += stepRegion.Count();
    const auto t3 = std::chrono::steady_clock::now();
    lathe.PlaceBlade(x, 0.02f);
    const auto t3b = std::chrono::steady_clock::now();
    lathe.World().FixedStep(0.02f);
    const auto t4 = std::chrono::steady_clock::now();
    cutSeconds += Seconds(t1 - t0);
    bareSeconds += Seconds(t2 - t1);
    stepAfterCutSeconds += Seconds(t3 - t2b);
    plainStepSeconds += Seconds(t4 - t3b);

    state.PauseTiming();
    const bench::AllocationCounter frameRegion;
    lathe.Frame();
    frameAllocations += frameRegion.Count();
    edgePoints += static_cast<double>(lathe.wood.Edge().size());
    state.ResumeTiming();
  }
  // Heap allocations per cut after warm-up (all of them; with byLibrary those inside
  // ClipperLib and the game's own, whose goal is 0), per physics step and frame after it.
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["allocsPerCut"] = static_cast<double>(cutAllocations) / n;
  state.counters["allocsPerStep"] = static_cast<double>(stepAllocations) / n;
  state.counters["allocsPerFrame"] = static_cast<double>(frameAllocations) / n;
  state.counters["edgePoints"] = edgePoints / n;
  if (byLibrary) {
    state.counters["allocsInClipper"] = static_cast<double>(clipperAllocations) / n;
    state.counters["allocsOwnCode"] = static_cast<double>(cutAllocations - clipperAllocations) / n;
    return;
  }
  state.counters["meshVertices"] = static_cast<double>(lathe.builder->mesh->VertexCount());
  state.counters["cutUs"] = 1e6 * cutSeconds / n;
  state.counters["bareClipUs"] = 1e6 * bareSeconds / n;
  state.counters["cutOverBareClipper"] = bareSeconds > 0 ? cutSeconds / bareSeconds : 0;
  state.counters["stepAfterCutUs"] = 1e6 * stepAfterCutSeconds / n;
  state.counters["plainStepUs"] = 1e6 * plainStepSeconds / n;
  state.counters["stepAfterCutOverPlainStep"] = plainStepSeconds > 0 ? stepAfterCutSeconds / plainStepSeconds : 0;
}

void BM_ChiselCutMidGame(benchmark::State& state) {
  Lathe lathe;
  lathe.Shape(60, 0.0f);
  RunCut(state, lathe, false);
}
BENCHMARK(BM_ChiselCutMidGame)->Unit(benchmark::kMicrosecond);

void BM_BareClipperDifference(benchmark::State& state) {
  Lathe lathe;
  lathe.Shape(60, 0.0f);
  const IntPolygon sweep = ChiselSweep(0.3f);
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
  for (int corners = 4; lathe.wood.Edge().size() < target; ++corners) lathe.Shape(corners, 0.02f);
  RunCut(state, lathe, false);
}
BENCHMARK(BM_ChiselCutByEdgePoints)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

// Whose the allocations of a cut are, on the mid-game piece (argument 0) and at 800 points.
void BM_ChiselCutAllocations(benchmark::State& state) {
  Lathe lathe;
  if (state.range(0) == 0)
    lathe.Shape(60, 0.0f);
  else
    for (int corners = 4; lathe.wood.Edge().size() < static_cast<size_t>(state.range(0)); ++corners)
      lathe.Shape(corners, 0.02f);
  RunCut(state, lathe, true);
}
BENCHMARK(BM_ChiselCutAllocations)->Arg(0)->Arg(800)->Iterations(200);

}  // namespace
}  // namespace ws
