#pragma once
// One polygon of a region found on a board, with the block it came from. A region is
// a list of these; a detached piece is built from one.
#include "geometry/IntPolygon.h"

namespace ws {

struct BlockPolygonData {
  int x = 0;
  int y = 0;
  int index = 0;
  IntPolygon polygon;
};

}  // namespace ws
