#pragma once
// The way the woodcarve router goes round a level's outline, in centred board units
// (the board's centre at (0, 0), where the target's centre sits): straight down the
// entry line from beyond the board's top edge to the outline, once round it, and
// back to where it entered.
#include <span>
#include <vector>

#include "engine/Math.h"

namespace ws {

class RouterPath {
 public:
  // Board units the router's outline may stray from the level's.
  static constexpr float kSimplifyTolerance = 0.035f;

  // The outline as the router follows it: each point times `scale` (the level's target
  // scale), through the integer clipping space, in reverse order, simplified, and
  // closed (the last point repeats the first).
  static std::vector<Vector2> ShapePoints(std::span<const Vector2> outline, float scale);
  // Where the entry line starts on a board `boardWidth` wide: 5 units beyond its
  // half width, straight above the centre. The line ends at the centre.
  static Vector2 EntryStart(float boardWidth) { return {0, boardWidth / 2 + 5}; }
  // The crossing of pa -> pb with an outline edge (edge i runs from shapePoints[i] to
  // shapePoints[i - 1]; ends count) nearest to pa, the first of equally near ones:
  // `finalIts` the point, `idx` its edge. None: (0, 0), 0 and false.
  static bool FindIntersection(std::span<const Vector2> shapePoints, Vector2 pa, Vector2 pb, Vector2& finalIts,
                               int& idx);
  // The router's whole path for a board `boardWidth` wide: the entry start E, the
  // entry point X on edge k, shapePoints[k] .. [n - 1], shapePoints[1] .. [k - 1], X
  // (n + 2 points for n shape points). Empty when the entry line misses the outline.
  static std::vector<Vector2> Build(std::span<const Vector2> shapePoints, float boardWidth);
};

}  // namespace ws
