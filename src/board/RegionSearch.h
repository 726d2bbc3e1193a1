#pragma once
// The search for material that hangs together across a grid's blocks. Polygons are
// joined through the borders their masks name: into a neighbour that holds one
// polygon at once; into a neighbour that holds several, to each of its polygons on
// the facing border, and when both blocks hold several, only to those sharing an edge
// (IsPolygonPair). A hole is part of the polygon around it.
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

  // True when some edge of p equals some edge of q, its ends in either order.
  static bool IsPolygonPair(const IntPolygon& p, const IntPolygon& q);

 private:
  struct Visit {
    int block;
    int polygon;
  };
  void Search(std::span<DestructibleBlock> blocks, int resolutionX, Visit start, int region);

  std::vector<Visit> stack_;
};

}  // namespace ws
