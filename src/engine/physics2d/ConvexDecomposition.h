#pragma once
// Internal to physics2d: splits simple polygons into convex pieces small
// enough for the solver.
#include <span>
#include <vector>

#include "engine/Math.h"

namespace ws::physics2d_detail {

// Convex pieces (counter-clockwise, at most `maxVertices` each) covering the
// simple polygon `path` (either winding, no repeated closing point needed).
// Repeated and collinear points are dropped; a path with no area gives none.
void DecomposeConvex(std::span<const Vector2> path, int maxVertices, std::vector<std::vector<Vector2>>& out);

// Twice the signed area (positive for counter-clockwise).
float SignedArea2(std::span<const Vector2> ring);

}  // namespace ws::physics2d_detail
