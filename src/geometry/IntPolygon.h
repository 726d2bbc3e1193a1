#pragma once
// Integer geometry for polygon clipping: float units scaled by
// PolygonExtension::float2int64, so cuts are exact and repeatable.
#include <cstdint>
#include <vector>

namespace ws {

struct IntPoint {
  int64_t x = 0;
  int64_t y = 0;

  friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

// A closed ring; the first point is not repeated at the end.
using IntPolygon = std::vector<IntPoint>;
using IntPolygons = std::vector<IntPolygon>;

}  // namespace ws
