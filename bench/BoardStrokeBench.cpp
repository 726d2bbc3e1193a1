// One frame of the router on the board: the capsule it sweeps in a frame cut out of a
// detachable board with colliders (clips, outlines, buffers, meshes, colliders, the
// region search), next to the bare clipper differences of the blocks it touches; the
// same stroke on a 40 x 40 grid against a 10 x 10 one; heap allocations once warm, for
// the router's stroke and the laser's (its narrow kerf at the player's drag), the
// clipper library's told apart from the game's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "board/DestructibleTerrain.h"
#include "board/TerrainCutter.h"
#include "board/WoodBoardDetachedPiece.h"
#include "engine/Clock.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/PolygonClipper.h"
#include "support/AllocationCounter.h"

namespace ws {
namespace {

using Clock = std::chrono::steady_clock;

// A cutting tool: its width and its advance in one 60 Hz frame.
struct Tool {
  float diameter;
  float frameAdvance;
};
// The router at its 5 units a second; the laser's 0.4 kerf at the built-in player's 9.
constexpr Tool kRouter{1.2f, 5.0f / 60.0f};
constexpr Tool kLaser{0.4f, 9.0f / 60.0f};
// Its path: most of a circle of radius 9 round (15, 15), in blocks of 3 units, so the
// channel never closes and no piece is released while measuring.
constexpr float kPathRadius = 9;
constexpr float kPathShare = 0.9f;

Vector2 PathPoint(float distance) {
  const float angle = distance / kPathRadius;
  return Vector2(15, 15) + kPathRadius * Vector2(std::cos(angle), std::sin(angle));
}

struct Board {
  explicit Board(int resolution, Tool tool = kRouter) : frameAdvance(tool.frameAdvance) {
    terrain.blockSize = 3;
    terrain.resolutionX = terrain.resolutionY = resolution;
    terrain.simplifyEpsilonPercent = 1;
    terrain.detachable = true;
    terrain.faceMeshFilter = &face.AddComponent<MeshFilter>();
    terrain.edgeMeshFilter = &walls.AddComponent<MeshFilter>();
    terrain.colliderObject = &colliders;
    terrain.pieceTemplate = [this](Scene& s, Transform* parent) -> SceneObject& {
      SceneObject& object = s.CreateObject("Piece", parent);
      auto& piece = object.AddComponent<WoodBoardDetachedPiece>();
      piece.blockSize = terrain.blockSize;
      piece.resolutionX = piece.resolutionY = terrain.resolutionX;
      piece.simplifyEpsilonPercent = terrain.simplifyEpsilonPercent;
      return object;
    };
    terrain.Initialize();
    terrain.CalculateCenterBlockIndex({15, 15});
    cutter.terrain = &terrain;
    cutter.diameter = tool.diameter;
    cutter.radius = cutter.diameter * 0.5f;
    fresh = terrain.GetPolygonData();
  }

  // The next frame's stroke along the path; the board starts afresh after each lap.
  void NextStroke() {
    if (travelled + frameAdvance > kPathShare * 2 * kPi * kPathRadius) {
      terrain.SetPolygonData(fresh);
      travelled = 0;
    }
    cutter.BuildVertices(PathPoint(travelled), PathPoint(travelled + frameAdvance));
    travelled += frameAdvance;
  }
  bool Cut() {
    bool result = false;
    terrain.ExecuteClip(cutter, ClipType::Difference, result);
    return result;
  }
  // The blocks the stroke reaches, as the board picks them.
  void CopyTouched(std::vector<IntPolygons>& out) {
    out.clear();
    const ClipBounds b = cutter.GetBounds();
    const float s = terrain.blockSize;
    for (const DestructibleBlock& block : terrain.blocks()) {
      const Vector2 lo(static_cast<float>(block.x) * s, static_cast<float>(block.y) * s);
      if (lo.x > b.upperPoint.x || lo.y > b.upperPoint.y || lo.x + s < b.lowerPoint.x || lo.y + s < b.lowerPoint.y)
        continue;
      if (block.polygonCount() == 0 || !cutter.CheckBlockOverlapping(lo + Vector2(s / 2), s)) continue;
      out.emplace_back(block.polygons().begin(), block.polygons().end());
    }
  }
  void Frame() {
    clock.Advance(1.0 / 60.0);
    scene.Step(1.0f / 60.0f);
  }

  ManualClock clock;
  Scene scene{clock};
  SceneObject& board = scene.CreateObject("Board");
  SceneObject& face = scene.CreateObject("Face", &board.transform());
  SceneObject& walls = scene.CreateObject("Walls", &board.transform());
  SceneObject& colliders = scene.CreateObject("Colliders");
  SceneObject& cutterObject = scene.CreateObject("Cutter");
  DestructibleTerrain& terrain = board.AddComponent<DestructibleTerrain>();
  TerrainCutter& cutter = cutterObject.AddComponent<TerrainCutter>();
  DestructibleTerrain::PolygonData fresh;
  float frameAdvance;
  float travelled = 0;
};

// The bare clipper work of a stroke: one difference per touched block, with a clipper
// and result rings kept from call to call as the board keeps them, so every
// allocation counted here is the clipper library's own.
struct BareClips {
  PolygonClipper clipper;
  IntPolygons rings;
  size_t count = 0;
  void Run(const std::vector<IntPolygons>& touched, const IntPolygon& shape) {
    for (const IntPolygons& block : touched) {
      clipper.Clear();
      clipper.AddPolygons(block, PolyType::Subject);
      clipper.AddPolygon(shape, PolyType::Clip);
      clipper.Execute(ClipType::Difference, rings, count, PolyFillType::NonZero, PolyFillType::NonZero);
      benchmark::DoNotOptimize(rings.data());
    }
  }
};

// Two laps warm every block's buffers, the meshes, the pool and the scratch.
void WarmUp(Board& board) {
  const int strokes = static_cast<int>(2 * kPathShare * 2 * kPi * kPathRadius / board.frameAdvance) + 2;
  for (int i = 0; i < strokes; ++i) {
    board.NextStroke();
    board.Cut();
    board.Frame();
  }
}

void BM_RouterStroke(benchmark::State& state) {
  Board board(static_cast<int>(state.range(0)));
  WarmUp(board);
  BareClips bare;
  std::vector<IntPolygons> touched;
  double strokeSeconds = 0, bareSeconds = 0;
  uint64_t strokeAllocations = 0, bareAllocations = 0, touchedBlocks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    board.NextStroke();
    board.CopyTouched(touched);
    touchedBlocks += touched.size();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    const bench::AllocationCounter bareRegion;
    bare.Run(touched, board.cutter.vertices);
    bareAllocations += bareRegion.Count();
    const auto t1 = Clock::now();
    const bench::AllocationCounter strokeRegion;
    benchmark::DoNotOptimize(board.Cut());
    strokeAllocations += strokeRegion.Count();
    const auto t2 = Clock::now();
    bareSeconds += std::chrono::duration<double>(t1 - t0).count();
    strokeSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.PauseTiming();
    board.Frame();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["strokeUs"] = strokeSeconds / n * 1e6;
  state.counters["bareClipsUs"] = bareSeconds / n * 1e6;
  // Goal: at most 3.
  state.counters["strokeOverBareClips"] = bareSeconds > 0 ? strokeSeconds / bareSeconds : 0;
  state.counters["touchedBlocks"] = static_cast<double>(touchedBlocks) / n;
  // Heap allocations per stroke once warm; those of the bare clips are all the
  // clipper's own, so the difference is ours (goal 0).
  state.counters["allocsPerStroke"] = static_cast<double>(strokeAllocations) / n;
  state.counters["allocsBareClips"] = static_cast<double>(bareAllocations) / n;
}
BENCHMARK(BM_RouterStroke)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// Whose the allocations of a stroke once warm are (the clipper library's, the game's),
// in the cut and in the frame that follows it (colliders, physics), on the board the game
// plays: the router's (argument 0) and the laser's (1). Times, slowed by the telling
// apart, are not reported.
void BM_BoardStrokeAllocations(benchmark::State& state) {
  const bool laser = state.range(0) == 1;
  state.SetLabel(laser ? "laser" : "router");
  Board board(10, laser ? kLaser : kRouter);
  WarmUp(board);
  uint64_t cut = 0, cutInClipper = 0, frame = 0;
  for (auto _ : state) {
    board.NextStroke();
    {
      const bench::AllocationCounter region("libpolyclipping");
      benchmark::DoNotOptimize(board.Cut());
      cut += region.Count();
      cutInClipper += region.CountInLibrary();
    }
    const bench::AllocationCounter region;
    board.Frame();
    frame += region.Count();
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["allocsPerStroke"] = static_cast<double>(cut) / n;
  state.counters["allocsInClipper"] = static_cast<double>(cutInClipper) / n;
  // Goal 0 in both (the frame clips nothing).
  state.counters["allocsOwnCode"] = static_cast<double>(cut - cutInClipper) / n;
  state.counters["frameAllocs"] = static_cast<double>(frame) / n;
}
BENCHMARK(BM_BoardStrokeAllocations)->Arg(0)->Arg(1)->Iterations(2000);

// The same strokes on both grids, alternately, so the ratio sees the same machine state.
void BM_RouterStrokeGrid40Over10(benchmark::State& state) {
  Board small(10), large(40);
  WarmUp(small);
  WarmUp(large);
  double smallSeconds = 0, largeSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    small.NextStroke();
    large.NextStroke();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(small.Cut());
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(large.Cut());
    const auto t2 = Clock::now();
    smallSeconds += std::chrono::duration<double>(t1 - t0).count();
    largeSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.PauseTiming();
    small.Frame();
    large.Frame();
    state.ResumeTiming();
  }
  // Goal: at most 1.3.
  state.counters["grid40Over10"] = smallSeconds > 0 ? largeSeconds / smallSeconds : 0;
}
BENCHMARK(BM_RouterStrokeGrid40Over10)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws
