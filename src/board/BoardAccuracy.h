#pragma once
// How closely a cut board matches its level's outline, as the laser's
// level-complete screen shows it.
#include "board/DestructibleTerrain.h"
#include "engine/Math.h"
#include "geometry/IntPolygon.h"

namespace ws {

class LevelProperty;

class BoardAccuracy {
 public:
  // Error (in MathExtension::Area's measure, board units squared) up to which the score is 100.
  static constexpr float kFullScoreError = 50;
  // Error over which the score falls from 100 to 0.
  static constexpr float kErrorSpan = 400;
  // The lowest figure a scored board shows, drawn anew for every evaluation.
  static constexpr float kFloorMin = 5;
  static constexpr float kFloorMax = 12;

  // The board's material merged into whole rings: ring 0 of the union of every
  // block's polygons, with the union's holes; empty for a board with no material.
  static IntPolygons MergedBoard(const DestructibleTerrain::PolygonData& board);
  // The level's outline in the board's clip space: scaled by the level's target
  // scale about the middle of a board of `boardSize` (width, height).
  static IntPolygon TargetPolygon(const LevelProperty& level, Vector2 boardSize);
  // Twice the area of the over-cut (board outside the target) plus the under-cut
  // (target outside the board); -1 when the board has no material.
  static float Error(const DestructibleTerrain::PolygonData& board, Vector2 boardSize, const LevelProperty& level);
  // 100 up to kFullScoreError, falling linearly to 0 at kFullScoreError + kErrorSpan,
  // then raised to `floor`.
  static float ScoreForError(float error, float floor);
  // The accuracy in percent: 0 for a board with no material (no floor), else the
  // score raised to a floor drawn from the game's Random in [5, 12].
  static float CalculateAccuracy(const DestructibleTerrain::PolygonData& board, Vector2 boardSize,
                                 const LevelProperty& level);
};

}  // namespace ws
