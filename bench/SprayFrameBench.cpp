// The CPU cost of one frame of the spray step while the can sprays: the
// finger's move, the aim against the aiming surface, the can's pose, one
// projector stamp into the paint texture, the droplets and the rest of the
// scene step, as a share of the 16.7 ms frame (goal: at most 10 %). Also the
// paint texels the renderer uploads a frame: the part of the paint that
// changed since the last frame, against the whole texture a frame that sending
// every changed texture whole would cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "content/finishing/FinishingPlayLevel.h"
#include "content/finishing/FinishingPlayScene.h"
#include "content/art/GameAssets.h"
#include "content/finishing/SprayStepScene.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/Screen.h"
#include "paint/PaintPass.h"
#include "progress/ItemDataCollection.h"
#include "progress/ItemDataCollectionProxy.h"
#include "progress/UserData.h"
#include "services/ProcessState.h"
#include "woodturning/WoodturningSprayPaintStep.h"

#ifndef WOODSHOP_ASSETS_DIR
#define WOODSHOP_ASSETS_DIR "assets"
#endif

namespace ws {
namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

void BM_SprayFrame(benchmark::State& state) {
  spdlog::set_level(spdlog::level::off);
  ProcessState::Reset();
  Screen::SetSize(540, 1170);
  GameAssets::Configure(WOODSHOP_ASSETS_DIR, 32, 16);
  PaintPass::RegisterShaders();
  ManualClock clock;
  auto scene = std::make_unique<Scene>(clock);
  UserData::Load(true);
  scene->CreateObject("ItemDataCollectionProxy").AddComponent<ItemDataCollectionProxy>().itemDataCollection =
      std::make_shared<ItemDataCollection>(
          ItemDataCollection::Load(WOODSHOP_ASSETS_DIR "/catalogue.json", GameAssets::Instance()));
  FinishingPlayLevel* level =
      FinishingPlayScene::Build(*scene, {.assetsDir = WOODSHOP_ASSETS_DIR, .screenName = "WoodturningSprayUI"},
                                &SprayStepScene::Build);
  auto* step = level ? dynamic_cast<WoodturningSprayPaintStep*>(level->step.Get()) : nullptr;
  if (!step) {
    state.SkipWithError("no spray step");
    return;
  }
  for (int i = 0; i < 75; ++i) FrameDriver::Step(*scene, &clock, 1.0f / 60.0f);  // the introduction
  Input::FingerDown(0, {270, 700});
  long frame = 0;
  const RenderTexture& paint = *step->mainTexture;
  uint64_t uploaded = paint.Version();
  double partBytes = 0, wholeBytes = 0;
  const double textureBytes = 4.0 * paint.width() * paint.height();
  for (auto _ : state) {
    // Up and down the piece, wobbling a little sideways.
    const float t = static_cast<float>(frame % 120) / 120.0f;
    const float y = 380 + 380 * (t < 0.5f ? 2 * t : 2 - 2 * t);
    Input::FingerMove(0, {270 + 40 * std::sin(0.2f * static_cast<float>(frame)), y});
    FrameDriver::Step(*scene, &clock, 1.0f / 60.0f);
    ++frame;
    if (paint.Version() != uploaded) {
      // What the GL texture copy sends to catch up (it holds the size already).
      const RectInt part = paint.ChangedSince(uploaded).value_or(RectInt{0, 0, paint.width(), paint.height()});
      partBytes += 4.0 * part.width * part.height;
      wholeBytes += textureBytes;
      uploaded = paint.Version();
    }
  }
  if (!step->isSpraying) state.SkipWithError("the stroke missed the piece");
  // Seconds per frame as a share of the 60 fps budget (Google Benchmark divides rates by time).
  state.counters["budget_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * (kBudgetMs / 1e3),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  const double frames = static_cast<double>(std::max<long>(frame, 1));
  state.counters["upload_kib"] = partBytes / frames / 1024;
  state.counters["whole_upload_kib"] = wholeBytes / frames / 1024;
}
BENCHMARK(BM_SprayFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ws
