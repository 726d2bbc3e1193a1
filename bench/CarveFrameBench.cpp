// The CPU cost of one frame of the lathe while the player carves: the
// finger's move, the scene step (chisel, cut, edge, collider, physics, the
// turned mesh, chips), and the draw submission the renderer builds from the
// scene (its sorted draw list). The software GPU is not measured.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "platform/RenderList.h"
#include "woodturning/ChiselLibrary.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/TurningSandbox.h"
#include "woodturning/WoodShapeController.h"
#include "support/AllocationCounter.h"

#ifndef WOODSHOP_ASSETS_DIR
#define WOODSHOP_ASSETS_DIR "assets"
#endif

namespace ws {
namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
// Frames of carving, from the first cut, before allocations count: every scratch buffer
// has reached its size.
constexpr long kWarmUpFrames = 240;

// Sweep back and forth across the log, pressing a little deeper each pass.
void MoveFinger(long frame) {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const float t = static_cast<float>(frame % 240) / 240.0f;
  const float x = 0.15f + 0.7f * (t < 0.5f ? 2 * t : 2 - 2 * t);
  const float depth = 0.50f + 0.06f * std::min(1.0f, static_cast<float>(frame) / 2000.0f);
  Input::FingerMove(0, {x * w, depth * h});
}

// With `byLibrary` the step's allocations are told apart (ClipperLib's, the game's) and the
// time, slowed by that, is not reported.
void RunCarving(benchmark::State& state, bool byLibrary) {
  spdlog::set_level(spdlog::level::off);
  static const ChiselLibrary chisels = ChiselLibrary::Load(WOODSHOP_ASSETS_DIR "/chisels.json");
  const auto targets = TargetLibrary::LoadCollection(WOODSHOP_ASSETS_DIR, "common");
  if (chisels.GetCount() == 0 || targets.GetCount() == 0) {
    state.SkipWithError("no chisels or targets");
    return;
  }
  TurningSandbox sandbox(chisels);
  sandbox.StartLevel(targets.GetPatternTemplateAtIndex(0));
  for (int i = 0; i < 30; ++i) sandbox.Step(1.0f / 60.0f);  // the chisel rises to its rest
  RenderList list;
  long cuts = 0;
  sandbox.wood->ShapeUpdateEvent.Add([&cuts] { ++cuts; });
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  Input::FingerDown(0, {0.5f * w, 0.3f * h});
  // The chisel comes down onto the wood before any frame counts: only carving frames do.
  long frame = 0;
  for (; cuts == 0 && frame < 2000; ++frame) {
    MoveFinger(frame);
    sandbox.Step(1.0f / 60.0f);
  }
  const long firstCut = frame;
  uint64_t stepAllocations = 0, clipperAllocations = 0, drawAllocations = 0;
  for (auto _ : state) {
    MoveFinger(frame);
    uint64_t step = 0, inClipper = 0;
    {
      const bench::AllocationCounter stepRegion(byLibrary ? "libpolyclipping" : nullptr);
      sandbox.Step(1.0f / 60.0f);
      step = stepRegion.Count();
      inClipper = stepRegion.CountInLibrary();
    }
    const bench::AllocationCounter drawRegion;
    const Camera& cam = *sandbox.camera;
    list.Build(sandbox.scene, cam, cam.worldToCameraMatrix());
    benchmark::DoNotOptimize(list.items().data());
    if (frame >= firstCut + kWarmUpFrames) {
      stepAllocations += step;
      clipperAllocations += inClipper;
      drawAllocations += drawRegion.Count();
    }
    ++frame;
  }
  // Heap allocations per frame after warm-up (scene step; draw list); the game's own goal is 0.
  const double counted = static_cast<double>(std::max<long>(1, frame - firstCut - kWarmUpFrames));
  state.counters["step_allocs_per_frame"] = static_cast<double>(stepAllocations) / counted;
  state.counters["draw_allocs_per_frame"] = static_cast<double>(drawAllocations) / counted;
  state.counters["cuts_per_frame"] = static_cast<double>(cuts) / static_cast<double>(std::max<long>(1, frame - firstCut + 1));
  Input::Reset();
  if (byLibrary) {
    state.counters["step_allocs_in_clipper"] = static_cast<double>(clipperAllocations) / counted;
    state.counters["step_allocs_own_code"] = static_cast<double>(stepAllocations - clipperAllocations) / counted;
    return;
  }
  // Seconds per frame as a share of the 60 fps budget (Google Benchmark divides rates by time).
  state.counters["budget_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * (kBudgetMs / 1e3),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CarvingFrame(benchmark::State& state) { RunCarving(state, false); }
BENCHMARK(BM_CarvingFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_CarvingFrameAllocations(benchmark::State& state) { RunCarving(state, true); }
BENCHMARK(BM_CarvingFrameAllocations)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace ws
