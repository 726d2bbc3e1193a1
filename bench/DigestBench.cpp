// What recording a run costs: the per-frame state digest beside the frame it
// digests. The woodturning built-in player plays whole levels from launch
// (cut, sanding, spray, pattern, decals, keeps); every frame it steps is timed,
// then digested and timed on its own. `digest_share` is the digest's time
// over the frames' time; a recorded run must stay under a tenth.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/StateDigest.h"
#include "content/WoodturningAutoPlayer.h"
#include "engine/FrameDriver.h"
#include "engine/FrameObserver.h"

namespace ws {
namespace {

using Steady = std::chrono::steady_clock;

class TimedDigest final : public FrameObserver {
 public:
  void BeforeFrame(Scene&, float) override { start_ = Steady::now(); }
  void AfterFrame(Scene& scene) override {
    const auto stepped = Steady::now();
    const StateParts parts = digest_.Frame(scene);
    benchmark::DoNotOptimize(parts);
    const auto digested = Steady::now();
    frameSeconds += std::chrono::duration<double>(stepped - start_).count();
    digestSeconds += std::chrono::duration<double>(digested - stepped).count();
    ++frames;
  }

  double frameSeconds = 0, digestSeconds = 0;
  long frames = 0;

 private:
  StateDigest digest_;
  Steady::time_point start_;
};

void BM_DigestBesideFrame(benchmark::State& state) {
  TimedDigest timing;
  for (auto _ : state) {
    FrameDriver::SetObserver(&timing);
    const auto lines = WoodturningAutoPlayer::Run(
        {.assetsDir = WOODSHOP_ASSETS_DIR, .levels = static_cast<int>(state.range(0)), .seed = 3, .onLevel = nullptr});
    FrameDriver::SetObserver(nullptr);
    if (lines.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("the built-in player stopped early");
  }
  const double frames = static_cast<double>(timing.frames);
  state.counters["frames"] = frames;
  state.counters["frame_us"] = frames > 0 ? timing.frameSeconds / frames * 1e6 : 0;
  state.counters["digest_us"] = frames > 0 ? timing.digestSeconds / frames * 1e6 : 0;
  state.counters["digest_share"] = timing.frameSeconds > 0 ? timing.digestSeconds / timing.frameSeconds : 0;
}
// Arg: levels played (the record grows with every kept piece).
BENCHMARK(BM_DigestBesideFrame)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ws
