#pragma once
// The search for material that hangs together across a grid's blocks. A polygon joins
// a neighbour through a border its mask names: a neighbour holding one polygon at
// once; one holding several, to each of its polygons on the facing border and, when
// both blocks hold several, only to those sharing an edge with it (IsPolygonPair). A
// join counts both ways, and a hole belongs to the ring around it.
//
// A full search walks every block. After a cut of a board known to hang together,
// StillOneRegion answers the same question from the blocks the cut changed: the
// regions can only come apart there, and searches grown from the pieces around them
// meet again within the material they reach, whatever the size of the board.
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/IntPolygon.h"

namespace ws {

class DestructibleBlock;

class RegionSearch {
 public:
  // Numbers the regions of `blocks` (a grid resolutionX wide, in index order) into
  // every block's trackedBuffer: 1, 2, ... in the order of each region's first block.
  // Returns how many there are.
  int Run(std::span<DestructibleBlock> blocks, int resolutionX);
  // For a board that was one region, every polygon numbered 1, before a cut changed
  // the blocks `changed` (ascending): true when it still is, its polygons numbered 1
  // again, as Run would leave them. False when that is not certain (Run answers then).
  bool StillOneRegion(std::span<DestructibleBlock> blocks, int resolutionX, std::span<const int> changed);

  // True when some edge of p equals some edge of q, its ends in either order.
  static bool IsPolygonPair(const IntPolygon& p, const IntPolygon& q);

 private:
  struct Visit {
    int block;
    int polygon;
  };
  template <class F>
  static void ForEachJoin(std::span<DestructibleBlock> blocks, int resolutionX, Visit visit, F&& f);
  int Root(int group);

  std::vector<Visit> stack_;
  // StillOneRegion's scratch: a search a seed, merged as they meet.
  std::vector<std::vector<Visit>> queues_;
  std::vector<size_t> heads_;
  std::vector<int> parents_;
  std::vector<int> pending_;  // visits still queued, per root
  std::vector<Visit> visited_;
};

}  // namespace ws
