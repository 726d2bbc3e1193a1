/*
 * Thins a block's outline and cuts it into lines wherever it runs along a border shared with
 * another block. SetEpsilon and SetBlockBounds must come before Execute, which marks the points to
 * drop, collects the rest with their border bits, and uses those bits to find the seams.
 */
#include "board/BlockSimplification.h"

#include <cmath>

#include "geometry/PolygonExtension.h"

namespace ws {

void BlockSimplification::SetEpsilon(float simplifyEpsilonPercent, float blockSize) {
  epsilon = static_cast<int64_t>(simplifyEpsilonPercent / 100.0f * blockSize * PolygonExtension::float2int64);
}

void BlockSimplification::SetBlockBounds(int x, int y, int resolutionX, int resolutionY, int64_t blockSizeScaled) {
  const int64_t s = blockSizeScaled;
  // With s = 1000000 and 10 columns, column 0 spans -1000000 to 1000000 and column 9 spans 9000000
  // to 11000000. Points on the grid's own edge at x = 0 therefore match no bound and get no border
  // bit.
  currentLowerPoint = {x == 0 ? -s : s * x, y == 0 ? -s : s * y};
  currentUpperPoint = {s * (x + 1 == resolutionX ? resolutionX + 1 : x + 1),
                       s * (y + 1 == resolutionY ? resolutionY + 1 : y + 1)};
}

int BlockSimplification::GetMask(IntPoint p) const {
  int mask = 0;
  // The match is exact, with no tolerance. A point in a corner gets two bits.
  if (p.x == currentLowerPoint.x) mask |= kLeft;
  if (p.x == currentUpperPoint.x) mask |= kRight;
  if (p.y == currentLowerPoint.y) mask |= kBottom;
  if (p.y == currentUpperPoint.y) mask |= kTop;
  return mask;
}

bool BlockSimplification::PointNotLieOnEdges(IntPoint p) const {
  return p.x - currentLowerPoint.x > epsilon && p.y - currentLowerPoint.y > epsilon &&
         currentUpperPoint.x - p.x > epsilon && currentUpperPoint.y - p.y > epsilon;
}

void BlockSimplification::RamerDouglasPeucker(const IntPolygon& polygon, std::span<uint8_t> mask, int a, int b,
                                              int& removeCount) const {
  if (b - a < 2) return;
  const IntPoint pa = polygon[static_cast<size_t>(a)], pb = polygon[static_cast<size_t>(b)];
  const double dx = static_cast<double>(pb.x - pa.x), dy = static_cast<double>(pb.y - pa.y);
  const double length = std::sqrt(dx * dx + dy * dy);
  double farthest = -1;
  int index = a + 1;
  for (int i = a + 1; i < b; ++i) {
    const IntPoint p = polygon[static_cast<size_t>(i)];
    const double px = static_cast<double>(p.x - pa.x), py = static_cast<double>(p.y - pa.y);
    // Coincident ends: the distance to the end point.
    const double d = length > 0 ? std::abs(dx * py - dy * px) / length : std::sqrt(px * px + py * py);
    if (d > farthest) {
      farthest = d;
      index = i;
    }
  }
  // The farthest point ends one half and starts the other, and ends are never marked, so it
  // survives.
  if (farthest > static_cast<double>(epsilon)) {
    RamerDouglasPeucker(polygon, mask, a, index, removeCount);
    RamerDouglasPeucker(polygon, mask, index, b, removeCount);
    return;
  }
  for (int i = a + 1; i < b; ++i) {
    if (!PointNotLieOnEdges(polygon[static_cast<size_t>(i)])) continue;
    mask[static_cast<size_t>(i)] = 1;
    ++removeCount;
  }
}

void BlockSimplification::Execute(const IntPolygon& inPolygon, IntPolygon& out, EdgeLines& outEdges,
                                  int& finalEdgeMask) {
  finalEdgeMask = 0;
  out.clear();
  const int n = static_cast<int>(inPolygon.size());
  if (n < 2) return;
  removed_.assign(static_cast<size_t>(n), 0);
  int removeCount = 0;
  // The first and last points are never marked, so at least two remain and the indexing of masks_
  // below is valid.
  if (epsilon > 0) RamerDouglasPeucker(inPolygon, removed_, 0, n - 1, removeCount);

  masks_.clear();
  for (int i = 0; i < n; ++i) {
    if (removed_[static_cast<size_t>(i)]) continue;
    const IntPoint p = inPolygon[static_cast<size_t>(i)];
    out.push_back(p);
    masks_.push_back(GetMask(p));
    finalEdgeMask |= masks_.back();
  }

  // An edge whose two ends share a border bit lies on that border: a seam, where one
  // line ends and the next begins.
  const size_t m = out.size();
  for (size_t k = 0; k < m; ++k) {
    const size_t prev = k == 0 ? m - 1 : k - 1;
    // Masks 1 and 5 share the left bit, so the edge between them is a seam. Masks 1 and 4 share
    // none: that edge crosses the block and stays outline.
    if (masks_[prev] & masks_[k]) outEdges.EndLine();
    outEdges.Append(PolygonExtension::ToVector2(out[k]));
  }
  if (masks_[m - 1] & masks_[0]) outEdges.EndLine();
  // Repeating the first point adds the closing edge, unless that edge is a seam and the line has
  // just ended.
  outEdges.Append(PolygonExtension::ToVector2(out[0]));
  // Later polygons may append to the same outEdges, so this line must not run on into theirs.
  outEdges.EndLine();
}

}  // namespace ws
