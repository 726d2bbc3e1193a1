#pragma once
// The outline simplification of a block's polygons, set up right before each
// block update: the tolerance and the bounds of the block being updated.
// Ramer-Douglas-Peucker never removes a point on or near the block's borders, so
// neighbouring blocks keep identical seam points and stay watertight without any
// stitching. The kept outline is then split into edge lines at the seams: a seam
// between two blocks is never outline.
//
// Each board and each detached piece owns one, so the update of a piece can never
// run on the board's tolerance or bounds.
#include <cstdint>
#include <span>
#include <vector>

#include "board/EdgeLines.h"
#include "geometry/IntPolygon.h"

namespace ws {

class BlockSimplification {
 public:
  // Border bits of a point or a polygon.
  static constexpr int kLeft = 1, kRight = 2, kBottom = 4, kTop = 8;

  // Tolerance in integer units.
  int64_t epsilon = 0;
  // Corners of the block being updated, integer units (see SetBlockBounds).
  IntPoint currentLowerPoint;
  IntPoint currentUpperPoint;

  // epsilon = trunc(percent / 100 * blockSize * 1e6).
  void SetEpsilon(float simplifyEpsilonPercent, float blockSize);
  // The bounds of block (x, y) of a resolutionX by resolutionY grid of side
  // `blockSizeScaled`: its square, except that a bound on the grid's outer edge is
  // pushed one block outward, so the outer edges always count as visible outline.
  void SetBlockBounds(int x, int y, int resolutionX, int resolutionY, int64_t blockSizeScaled);

  // Border bits of `p` against the current bounds.
  int GetMask(IntPoint p) const;
  // True when `p` lies farther than epsilon from all four borders.
  bool PointNotLieOnEdges(IntPoint p) const;
  // Marks in `mask` (one flag a point) the interior points of polygon[a .. b] that the
  // simplification drops, counting them in `removeCount`.
  void RamerDouglasPeucker(const IntPolygon& polygon, std::span<uint8_t> mask, int a, int b, int& removeCount) const;
  // Simplifies `inPolygon` into `out` (replaced), appends its edge lines to `outEdges`
  // and gives the OR of its kept points' border bits. A polygon of fewer than 2 points
  // leaves `out` empty and adds nothing.
  void Execute(const IntPolygon& inPolygon, IntPolygon& out, EdgeLines& outEdges, int& finalEdgeMask);

 private:
  std::vector<uint8_t> removed_;  // scratch, one flag a point
  std::vector<int> masks_;        // scratch, one mask a kept point
};

}  // namespace ws
