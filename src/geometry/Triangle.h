#pragma once
// Ear-clipping triangulation of simple rings in the xy plane.
#include <span>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace ws {

class Triangle {
 public:
  // Appends to `triangles` the indices (absolute, into `vertices`) of a triangulation of
  // the ring vertices[begin .. end-1]. The ring must be clockwise (y up) to make
  // progress; triangles keep its winding. At most 5n + 1 corner tests: a ring that is
  // not done by then stays partly untriangulated.
  static void Triangulate(std::span<const Vector3> vertices, int begin, int end, std::vector<int>& triangles);
  static void Triangulate(const std::vector<Vector3>& vertices, int begin, int end, std::vector<int>& triangles) {
    Triangulate(std::span<const Vector3>(vertices), begin, end, triangles);
  }

  // As above, with holes cut out: `holes` are [begin, end) ranges of counter-clockwise
  // rings inside the ring. Each hole is bridged to a ring vertex it can see (the
  // rightmost hole first), and the joined ring is ear-clipped.
  static void TriangulateWithHoles(std::span<const Vector3> vertices, int begin, int end,
                                   std::span<const std::pair<int, int>> holes, std::vector<int>& triangles);

  // True when P lies strictly inside triangle ABC (edges and corners are outside).
  static bool TriangleContainsPoint(Vector2 a, Vector2 b, Vector2 c, Vector2 p);
  // True when ABC turns clockwise (y up) or is degenerate.
  static bool TriangleIsClockwise(Vector2 a, Vector2 b, Vector2 c);
};

}  // namespace ws
