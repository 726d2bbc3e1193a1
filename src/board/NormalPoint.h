#pragma once
// A point of a side wall's foot with the wall's normal there. A corner sharper than
// a right angle's tolerance is split into two points at the same place, one with each
// side's normal, so the wall shows a crisp edge there instead of a smoothed one.
#include <span>
#include <vector>

#include "engine/Math.h"

namespace ws {

struct NormalPoint {
  // Face plane, z = 0; board units.
  Vector3 position{0};
  // Unit, in the face plane; zero for a degenerate edge.
  Vector3 normal{0};
  // 0: a single vertex; 1 and 2: the first and second vertex of a split corner.
  int shared = 0;

  // Appends the normal points of one edge line (two or more points): an interior corner
  // whose edge vectors have a dot product below 0.01 is split.
  static void AppendLine(std::span<const Vector2> line, std::vector<NormalPoint>& out);
};

}  // namespace ws
