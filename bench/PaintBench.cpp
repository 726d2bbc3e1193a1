// The paint passes on a mid-size turned piece with a 512 x 512 paint texture: a finger-brush
// stamp against one whole copy of the texture and against the 16.7 ms frame, a projector
// stamp against the same copy, a pattern pass, the allocations a stamp makes once warm, and
// the position map's rebuild in the frame that needs it against its start on a worker.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/Texture2D.h"
#include "paint/BrushStamp.h"
#include "paint/PaintPass.h"
#include "paint/PatternPaintShader.h"
#include "paint/UVSpaceBrushShader.h"
#include "support/AllocationCounter.h"
#include "woodturning/TurningMeshBuilder.h"

namespace ws {
namespace {

constexpr float kScreenW = 540, kScreenH = 1170;
constexpr double kFrameSeconds = 1.0 / 60.0;

std::shared_ptr<Texture2D> SoftDot() {
  auto t = std::make_shared<Texture2D>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / 32 - 1, dy = (static_cast<float>(y) + 0.5f) / 32 - 1;
      t->SetPixel(x, y, Color(1, 1, 1, glm::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f)));
    }
  t->Apply();
  return t;
}

// A 7.5 x 1.8 log turned into a vase (the cut benchmark's mid-game shape), standing upright
// 9 units in front of the camera as the paint steps show it, spinning about its axis.
struct PaintedPiece {
  Mesh mesh;
  RenderTexture paint{512, 512, 16}, scratch{512, 512, 16};
  Material brush{UVSpaceBrushShader::kName};
  Material pattern{PatternPaintShader::kName};
  std::shared_ptr<Texture2D> dot = SoftDot();
  std::shared_ptr<Texture2D> stripes = std::make_shared<Texture2D>(64, 64);
  Matrix4x4 projection = glm::perspective(60.0f * kDeg2Rad, kScreenW / kScreenH, 0.3f, 1000.0f);
  Matrix4x4 view = glm::scale(Matrix4x4(1), Vector3(1, 1, -1));
  float spin = 0;

  PaintedPiece() {
    PaintPass::RegisterShaders();
    std::vector<Vector2> edge;
    for (int i = 0; i < 60; ++i) {
      const float x = -3.7f + 7.4f * static_cast<float>(i) / 59.0f;
      edge.emplace_back(x, 0.95f + 0.4f * std::sin(1.1f * x));
    }
    TurningMeshBuilder::BuildMesh(mesh, edge, Vector2(0), 7.5f, 1.8f, 50);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) stripes->SetPixel(x, y, (x / 8) % 2 ? Color(1, 1, 1, 1) : Color(0, 0, 0, 0));
    stripes->Apply();
    pattern.SetTexture("_PatternTex", stripes.get());
    pattern.SetVector("_Tiling", Vector4(4, 8, 0, 0));
    pattern.SetColor(Color(0.2f, 0.4f, 0.9f, 1));
  }
  Matrix4x4 PieceToWorld() const {
    return glm::translate(Matrix4x4(1), Vector3(0, -1, 9)) * glm::rotate(Matrix4x4(1), 90.0f * kDeg2Rad, Vector3(0, 0, 1)) *
           glm::rotate(Matrix4x4(1), spin * kDeg2Rad, Vector3(1, 0, 0));
  }
  // The piece turns 80 degrees a second, 1/60 s a frame; the finger rests on its middle.
  void FingerStamp() {
    spin += 80.0f / 60.0f;
    BrushStamp::SetScreenStamp(brush, {.touch = {270, 500},
                                       .screenSize = {kScreenW, kScreenH},
                                       .brushSize = 50,
                                       .brushTexture = dot.get(),
                                       .color = Color(0.9f, 0.2f, 0.1f, 1),
                                       .projection = projection,
                                       .modelView = view * PieceToWorld(),
                                       .mainTexture = &paint});
    PaintPass::RenderUVSpace(mesh, brush, UVSpaceBrushShader::kScreenPass, paint, scratch);
  }
  // The can 2 units in front of the piece's surface, aimed at it.
  void ProjectorStamp() {
    spin += 80.0f / 60.0f;
    const Vector3 aim(0, -1, 9), from(0.5f, -0.8f, 6);
    const Vector3 f = glm::normalize(aim - from), r = glm::normalize(glm::cross(Vector3(0, 1, 0), f));
    Matrix4x4 can(1);
    can[0] = Vector4(r, 0);
    can[1] = Vector4(glm::cross(f, r), 0);
    can[2] = Vector4(f, 0);
    can[3] = Vector4(from, 1);
    BrushStamp::SetProjectorStamp(brush, {.brushTexture = dot.get(),
                                          .projection = BrushStamp::ProjectorMatrix(),
                                          .color = Color(0.1f, 0.7f, 0.3f, 1),
                                          .mainTexture = &paint,
                                          .modelView = glm::inverse(can) * PieceToWorld()});
    PaintPass::RenderUVSpace(mesh, brush, UVSpaceBrushShader::kProjectorPass, paint, scratch);
  }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The finger stamp, each iteration also timing one whole 512 x 512 copy for the ratio.
void BM_FingerStamp(benchmark::State& state) {
  PaintedPiece piece;
  for (int i = 0; i < 10; ++i) piece.FingerStamp();  // warm: position map built, buffers sized
  Texture2D copy(512, 512);
  double stampSeconds = 0, copySeconds = 0;
  long stamps = 0, stampAllocations = 0;
  for (auto _ : state) {
    const bench::AllocationCounter region;
    const auto t0 = std::chrono::steady_clock::now();
    piece.FingerStamp();
    const auto t1 = std::chrono::steady_clock::now();
    stampAllocations += static_cast<long>(region.Count());
    state.PauseTiming();
    const auto c0 = std::chrono::steady_clock::now();
    Graphics::CopyTexture(piece.paint, copy);
    const auto c1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(copy.Pixels().data());
    state.ResumeTiming();
    stampSeconds += Seconds(t1 - t0);
    copySeconds += Seconds(c1 - c0);
    ++stamps;
  }
  const double stamp = stampSeconds / static_cast<double>(stamps);
  state.counters["stampUs"] = stamp * 1e6;
  state.counters["stampOverWholeCopy"] = copySeconds > 0 ? stampSeconds / copySeconds : 0;
  state.counters["stampShareOfFramePct"] = 100 * stamp / kFrameSeconds;
  state.counters["allocationsPerStamp"] = static_cast<double>(stampAllocations) / static_cast<double>(stamps);
  const RectInt touched =
      dynamic_cast<UVSpaceBrushShader*>(Graphics::FindShader(UVSpaceBrushShader::kName))->LastTouchedRect();
  state.counters["copiedTexels"] = static_cast<double>(touched.width) * touched.height;
}
BENCHMARK(BM_FingerStamp)->Unit(benchmark::kMicrosecond);

void BM_WholeTextureCopy(benchmark::State& state) {
  PaintedPiece piece;
  for (auto _ : state) {
    Graphics::CopyTexture(piece.paint, piece.scratch);
    benchmark::DoNotOptimize(piece.scratch.Pixels().data());
  }
}
BENCHMARK(BM_WholeTextureCopy)->Unit(benchmark::kMicrosecond);

// The spray can's stamp, each iteration also timing one whole 512 x 512 copy for the ratio.
void BM_ProjectorStamp(benchmark::State& state) {
  PaintedPiece piece;
  for (int i = 0; i < 10; ++i) piece.ProjectorStamp();
  Texture2D copy(512, 512);
  double stampSeconds = 0, copySeconds = 0;
  long stamps = 0, stampAllocations = 0;
  for (auto _ : state) {
    const bench::AllocationCounter region;
    const auto t0 = std::chrono::steady_clock::now();
    piece.ProjectorStamp();
    const auto t1 = std::chrono::steady_clock::now();
    stampAllocations += static_cast<long>(region.Count());
    state.PauseTiming();
    const auto c0 = std::chrono::steady_clock::now();
    Graphics::CopyTexture(piece.paint, copy);
    const auto c1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(copy.Pixels().data());
    state.ResumeTiming();
    stampSeconds += Seconds(t1 - t0);
    copySeconds += Seconds(c1 - c0);
    ++stamps;
  }
  state.counters["stampUs"] = stampSeconds / static_cast<double>(stamps) * 1e6;
  state.counters["stampOverWholeCopy"] = copySeconds > 0 ? stampSeconds / copySeconds : 0;
  state.counters["allocationsPerStamp"] = static_cast<double>(stampAllocations) / static_cast<double>(stamps);
}
BENCHMARK(BM_ProjectorStamp)->Unit(benchmark::kMicrosecond);

void BM_PatternPass(benchmark::State& state) {
  PaintedPiece piece;
  for (auto _ : state) {
    PaintPass::RenderFullTexture(piece.pattern, piece.paint, piece.scratch);
    benchmark::DoNotOptimize(piece.paint.Pixels().data());
  }
}
BENCHMARK(BM_PatternPass)->Unit(benchmark::kMicrosecond);

// The first stamp after the shape changed: the position map's raster of the whole mesh.
void BM_PositionMapRebuild(benchmark::State& state) {
  PaintedPiece piece;
  for (auto _ : state) {
    piece.mesh.MarkChanged();
    piece.FingerStamp();
  }
}
BENCHMARK(BM_PositionMapRebuild)->Unit(benchmark::kMillisecond);

// What the frame that starts a paint step pays for the map now: Prepare's copy of the mesh
// and the worker's start (the build itself runs beside the frames); the first stamp after
// it, once the build is done, against the same stamp on a map already up to date.
void BM_PositionMapPrepare(benchmark::State& state) {
  PaintedPiece piece;
  piece.FingerStamp();
  double prepareSeconds = 0, firstStampSeconds = 0, warmStampSeconds = 0;
  long rounds = 0;
  for (auto _ : state) {
    piece.mesh.MarkChanged();
    const auto t0 = std::chrono::steady_clock::now();
    PaintPass::PrepareUVSpace(piece.mesh, piece.brush, piece.paint);
    const auto t1 = std::chrono::steady_clock::now();
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the intro's first frames
    const auto s0 = std::chrono::steady_clock::now();
    piece.FingerStamp();
    const auto s1 = std::chrono::steady_clock::now();
    piece.FingerStamp();
    const auto s2 = std::chrono::steady_clock::now();
    state.ResumeTiming();
    prepareSeconds += Seconds(t1 - t0);
    firstStampSeconds += Seconds(s1 - s0);
    warmStampSeconds += Seconds(s2 - s1);
    ++rounds;
  }
  state.counters["prepareUs"] = prepareSeconds / static_cast<double>(rounds) * 1e6;
  state.counters["firstStampUs"] = firstStampSeconds / static_cast<double>(rounds) * 1e6;
  state.counters["firstStampOverWarmStamp"] = warmStampSeconds > 0 ? firstStampSeconds / warmStampSeconds : 0;
}
BENCHMARK(BM_PositionMapPrepare)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
}  // namespace ws
