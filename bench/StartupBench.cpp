// What stands between launch and the first frame, and what is made behind the
// loading screen. BM_LaunchScene is the main thread's part of the launch
// scene (the screens, the flow, the services; the pictures the screens show
// are made in its first round and reused after); BM_SkinPrewarm and
// BM_TargetPictures are the workers' share, with the prewarm's thread count
// as the argument.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "content/art/GameIcons.h"
#include "content/GameScene.h"
#include "content/art/SkinLibrary.h"
#include "engine/Clock.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "progress/UserData.h"
#include "services/ProcessState.h"
#include "woodturning/TargetLibrary.h"

namespace ws {
namespace {

void BM_LaunchScene(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "ws_bench_startup";
  std::filesystem::create_directories(dir);
  ManualClock clock;
  for (auto _ : state) {
    ProcessState::Reset();
    MemoryStoredSettings settings;
    StoredSettings::SetCurrent(&settings);
    UserData::SetClock(&clock);
    Screen::SetSize(540, 1170);
    auto scene = std::make_unique<Scene>(clock);
    GameScene::Build(*scene, {.dataDir = dir.string(), .assetsDir = WOODSHOP_ASSETS_DIR, .launch = true});
    state.PauseTiming();
    scene.reset();
    ProcessState::Reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LaunchScene)->Unit(benchmark::kMillisecond);

void BM_SkinPrewarm(benchmark::State& state) {
  for (auto _ : state) {
    SkinLibrary skins;
    skins.Prewarm(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(skins.LogTexture("log_pine"));
  }
}
BENCHMARK(BM_SkinPrewarm)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TargetPictures(benchmark::State& state) {
  const PatternCollection common = TargetLibrary::LoadCollection(WOODSHOP_ASSETS_DIR, "common");
  for (auto _ : state)
    for (const auto& target : common.patternContructors)
      benchmark::DoNotOptimize(GameIcons::Target(target->points, Color(0.9f, 0.77f, 0.56f, 1), 160, 320));
  state.SetItemsProcessed(state.iterations() * common.GetCount());
}
BENCHMARK(BM_TargetPictures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ws
