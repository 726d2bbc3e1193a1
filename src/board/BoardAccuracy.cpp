#include "board/BoardAccuracy.h"

#include <algorithm>
#include <vector>

#include "board/LevelProperty.h"
#include "engine/Random.h"
#include "geometry/GameUtilsArea.h"
#include "geometry/PolygonClipper.h"
#include "geometry/PolygonExtension.h"

namespace ws {
namespace {

bool IsHole(const IntPolygon& ring) { return GameUtils::SignedArea2(ring) < 0; }

IntPolygons Difference(const IntPolygons& subject, const IntPolygons& clip) {
  PolygonClipper clipper;
  clipper.AddPolygons(subject, PolyType::Subject);
  clipper.AddPolygons(clip, PolyType::Clip);
  IntPolygons result;
  clipper.Execute(ClipType::Difference, result, PolyFillType::NonZero, PolyFillType::NonZero);
  return result;
}

}  // namespace

IntPolygons BoardAccuracy::MergedBoard(const DestructibleTerrain::PolygonData& board) {
  // Every ring as a subject: taken alone as the clip, a hole listed last would be
  // filled (non-zero fill of a clockwise ring) and the board would score as uncut there.
  PolygonClipper clipper;
  bool any = false;
  for (const IntPolygons& block : board.data)
    for (const IntPolygon& ring : block) any = clipper.AddPolygon(ring, PolyType::Subject) || any;
  if (!any) return {};
  IntPolygons merged;
  clipper.Execute(ClipType::Union, merged, PolyFillType::NonZero, PolyFillType::NonZero);
  // The blocks share their seams exactly, so the material merges into one ring with
  // its holes; a separate island is not compared (the board lets go of those as pieces).
  const auto outer = std::find_if(merged.begin(), merged.end(), [](const IntPolygon& r) { return !IsHole(r); });
  if (outer == merged.end()) return {};
  IntPolygons shape{*outer};
  for (const IntPolygon& ring : merged)
    if (IsHole(ring)) shape.push_back(ring);
  return shape;
}

IntPolygon BoardAccuracy::TargetPolygon(const LevelProperty& level, Vector2 boardSize) {
  const float s = level.TargetScale();
  IntPolygon target;
  target.reserve(level.points.size());
  for (const Vector2& p : level.points) target.push_back(PolygonExtension::ToVector2i(boardSize * 0.5f + s * p));
  return target;
}

float BoardAccuracy::Error(const DestructibleTerrain::PolygonData& board, Vector2 boardSize, const LevelProperty& level) {
  const IntPolygons shape = MergedBoard(board);
  if (shape.empty()) return -1;
  const IntPolygons target{TargetPolygon(level, boardSize)};
  return GameUtils::SumRingAreas(Difference(shape, target)) + GameUtils::SumRingAreas(Difference(target, shape));
}

float BoardAccuracy::ScoreForError(float error, float floor) {
  const float a = 1 - (error - kFullScoreError) / kErrorSpan;
  const float score = a < 0 ? 0.0f : 100 * std::min(a, 1.0f);
  return std::clamp(score, floor, 100.0f);
}

float BoardAccuracy::CalculateAccuracy(const DestructibleTerrain::PolygonData& board, Vector2 boardSize,
                                       const LevelProperty& level) {
  const float error = Error(board, boardSize, level);
  if (error < 0) return 0;
  return ScoreForError(error, Random::Range(kFloorMin, kFloorMax));
}

}  // namespace ws
