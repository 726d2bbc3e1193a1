#include "board/RegionSearch.h"

#include "board/BlockSimplification.h"
#include "board/DestructibleBlock.h"

namespace ws {

namespace {

struct Direction {
  int bit;   // the border of the block being left
  int back;  // the neighbour's border facing it
};
constexpr Direction kDirections[] = {{BlockSimplification::kLeft, BlockSimplification::kRight},
                                     {BlockSimplification::kRight, BlockSimplification::kLeft},
                                     {BlockSimplification::kBottom, BlockSimplification::kTop},
                                     {BlockSimplification::kTop, BlockSimplification::kBottom}};

}  // namespace

bool RegionSearch::IsPolygonPair(const IntPolygon& p, const IntPolygon& q) {
  const size_t n = p.size(), m = q.size();
  for (size_t i = 0; i < n; ++i) {
    const IntPoint a = p[i], b = p[(i + 1) % n];
    for (size_t j = 0; j < m; ++j) {
      const IntPoint c = q[j], d = q[(j + 1) % m];
      if ((a == c && b == d) || (a == d && b == c)) return true;
    }
  }
  return false;
}

int RegionSearch::Run(std::span<DestructibleBlock> blocks, int resolutionX) {
  for (DestructibleBlock& block : blocks) block.ResetTrackedBuffer();
  int regions = 0;
  for (int b = 0; b < static_cast<int>(blocks.size()); ++b) {
    const std::span<int> tracked = blocks[static_cast<size_t>(b)].trackedBuffer();
    for (int p = 0; p < static_cast<int>(tracked.size()); ++p)
      if (tracked[static_cast<size_t>(p)] == 0) Search(blocks, resolutionX, {b, p}, ++regions);
  }
  return regions;
}

// Depth first with a stack of its own: a region reaches the same polygons in any order
// of visits, and a board of many blocks must not run deep on the call stack.
void RegionSearch::Search(std::span<DestructibleBlock> blocks, int resolutionX, Visit start, int region) {
  const int count = static_cast<int>(blocks.size());
  const int rows = resolutionX > 0 ? count / resolutionX : 0;
  stack_.clear();
  blocks[static_cast<size_t>(start.block)].trackedBuffer()[static_cast<size_t>(start.polygon)] = region;
  stack_.push_back(start);
  while (!stack_.empty()) {
    const Visit visit = stack_.back();
    stack_.pop_back();
    const DestructibleBlock& block = blocks[static_cast<size_t>(visit.block)];
    const int mask = block.edgeMasks()[static_cast<size_t>(visit.polygon)];
    const int column = visit.block % resolutionX, row = visit.block / resolutionX;
    for (const Direction& d : kDirections) {
      if (!(mask & d.bit)) continue;
      int neighbour = -1;
      if (d.bit == BlockSimplification::kLeft && column > 0) neighbour = visit.block - 1;
      if (d.bit == BlockSimplification::kRight && column + 1 < resolutionX) neighbour = visit.block + 1;
      if (d.bit == BlockSimplification::kBottom && row > 0) neighbour = visit.block - resolutionX;
      if (d.bit == BlockSimplification::kTop && row + 1 < rows) neighbour = visit.block + resolutionX;
      if (neighbour < 0) continue;
      DestructibleBlock& next = blocks[static_cast<size_t>(neighbour)];
      const std::span<int> tracked = next.trackedBuffer();
      if (next.polygonCount() == 1) {
        if (tracked[0] == 0) {
          tracked[0] = region;
          stack_.push_back({neighbour, 0});
        }
        continue;
      }
      for (int q = 0; q < next.polygonCount(); ++q) {
        if (tracked[static_cast<size_t>(q)] != 0 || !(next.edgeMasks()[static_cast<size_t>(q)] & d.back)) continue;
        if (block.polygonCount() >= 2 &&
            !IsPolygonPair(block.polygons()[static_cast<size_t>(visit.polygon)],
                           next.polygons()[static_cast<size_t>(q)]))
          continue;
        tracked[static_cast<size_t>(q)] = region;
        stack_.push_back({neighbour, q});
      }
    }
  }
}

}  // namespace ws
