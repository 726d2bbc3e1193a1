// One woodlaser spray stamp through the stencil on a 512 x 512 board: the brush
// quad drawn into the layer's spray, then the layer laid onto the board where
// the mask is open, against one whole copy of the texture (the bare limit) and
// against the 16.7 ms frame; and, for scale, the same layer pass over the whole
// texture, which the stamp's rectangle spares.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "board/BoardPaintShader.h"
#include "board/LevelProperty.h"
#include "engine/Clock.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "level/ColorPainter.h"
#include "support/AllocationCounter.h"
#include "woodlaser/SprayPainterController.h"
#include "woodlaser/WoodLaserSprayStep.h"

namespace ws {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct SprayedBoard {
  ManualClock clock;
  Scene scene{clock};
  WoodLaserSprayStep* step = nullptr;
  std::shared_ptr<LevelProperty> level;
  RenderTexture wood{512, 512}, copy{512, 512}, paper{512, 512};
  float x = -10;

  SprayedBoard() {
    BoardPaintShader::RegisterShaders();
    level = LevelProperty::Load(WOODSHOP_ASSETS_DIR "/levels/woodlaser/bunny.json");
    if (!level) level = LevelProperty::Parse(
        R"({"id":"box","spriteSize":[30,30],"center":[0,0],"points":[[-12,-12],[12,-12],[12,12],[-12,12]],)"
        R"("layers":[{"color":"#FF0000","polygons":[[[-12,-12],[0,-12],[0,12],[-12,12]]]}]})",
        "bench");
    level->BuildTextures(512);
    SceneObject& can = scene.CreateObject("SprayCan");
    auto& painter = can.AddComponent<ColorPainter>();
    painter.SetColor(Color(0.9f, 0.3f, 0.2f, 1));
    auto& sprayer = can.AddComponent<SprayPainterController>();
    sprayer.painter = &painter;
    sprayer.material = std::make_shared<Material>(BoardPaintShader::kSprayStampName);
    step = &scene.CreateObject("Step").AddComponent<WoodLaserSprayStep>();
    step->painterController = &sprayer;
    step->SetTexture(&wood, &paper, &copy);
    step->woodPaintMaterial_Color = std::make_shared<Material>(BoardPaintShader::kLayerName);
    step->woodPaintMaterial_Color->SetTexture("_MaskTex", level->maskTextures.front().get());
    step->woodPaintMaterial_Color->SetTexture("_PaintTex", &copy);
    step->Initialize();
  }
  // A stroke back and forth across the board, one stamp a frame.
  void Stamp() {
    x = x > 10 ? -10 : x + 0.4f;
    step->Stamp({x, 3.25f, 2}, {0.3f, -0.2f}, 40);
  }
};

void BM_StencilSprayStamp(benchmark::State& state) {
  SprayedBoard board;
  for (int i = 0; i < 10; ++i) board.Stamp();
  Texture2D whole(512, 512);
  double stampSeconds = 0, copySeconds = 0;
  long stamps = 0, allocations = 0;
  for (auto _ : state) {
    const bench::AllocationCounter region;
    const auto t0 = std::chrono::steady_clock::now();
    board.Stamp();
    const auto t1 = std::chrono::steady_clock::now();
    allocations += static_cast<long>(region.Count());
    state.PauseTiming();
    const auto c0 = std::chrono::steady_clock::now();
    Graphics::CopyTexture(board.wood, whole);
    const auto c1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(whole.Pixels().data());
    state.ResumeTiming();
    stampSeconds += Seconds(t1 - t0);
    copySeconds += Seconds(c1 - c0);
    ++stamps;
  }
  const double stamp = stampSeconds / static_cast<double>(stamps);
  state.counters["stampUs"] = stamp * 1e6;
  state.counters["stampOverWholeCopy"] = copySeconds > 0 ? stampSeconds / copySeconds : 0;
  state.counters["stampShareOfFramePct"] = 100 * stamp / kFrameSeconds;
  state.counters["allocationsPerStamp"] = static_cast<double>(allocations) / static_cast<double>(stamps);
  const RectInt r = board.step->lastStampRect;
  state.counters["layerTexels"] = static_cast<double>(r.width) * r.height;
}
BENCHMARK(BM_StencilSprayStamp)->Unit(benchmark::kMicrosecond);

// The layer laid over the whole board, as a pass without the stamp's rectangle would.
void BM_WholeLayerPass(benchmark::State& state) {
  SprayedBoard board;
  board.Stamp();
  Material& layer = *board.step->woodPaintMaterial_Color;
  layer.SetVector("_Rect", Vector4(0, 0, 512, 512));
  for (auto _ : state) {
    Graphics::Blit(&board.paper, board.wood, layer);
    benchmark::DoNotOptimize(board.wood.Pixels().data());
  }
}
BENCHMARK(BM_WholeLayerPass)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws
