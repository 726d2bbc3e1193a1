/*
 * Builds the foot points of a side wall from an edge line. Both ends take the normal of their one
 * edge; an interior corner is either split in two or given a blended normal.
 */
#include "board/NormalPoint.h"

#include "geometry/PolygonExtension.h"
#include "geometry/VectorExtension.h"

namespace ws {

namespace {

constexpr float kSplitBelow = 0.01f;

Vector2 Unit(Vector2 v) {
  float length = 0;
  return PolygonExtension::Normalize(v, length);
}

NormalPoint At(Vector2 p, Vector2 normal, int shared) {
  return {Vector3(p, 0.0f), Vector3(normal, 0.0f), shared};
}

}  // namespace

void NormalPoint::AppendLine(std::span<const Vector2> line, std::vector<NormalPoint>& out) {
  const size_t n = line.size();
  if (n < 2) return;
  out.push_back(At(line[0], VectorExtension::Cross(Unit(line[0] - line[1])), 0));
  for (size_t k = 1; k + 1 < n; ++k) {
    const Vector2 e1 = line[k - 1] - line[k], e2 = line[k] - line[k + 1];
    // A right angle gives 0, below 0.01, so it splits. The edges are not normalised here, so their
    // lengths count too.
    if (glm::dot(e1, e2) < kSplitBelow) {
      out.push_back(At(line[k], VectorExtension::Cross(Unit(e1)), 1));
      out.push_back(At(line[k], VectorExtension::Cross(Unit(e2)), 2));
    } else {
      // Both edges are normalised before adding, so a long edge does not outweigh a short one.
      out.push_back(At(line[k], VectorExtension::Cross(Unit(Unit(e1) + Unit(e2))), 0));
    }
  }
  out.push_back(At(line[n - 1], VectorExtension::Cross(Unit(line[n - 2] - line[n - 1])), 0));
}

}  // namespace ws
