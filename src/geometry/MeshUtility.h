#pragma once
// Mesh builders: a ribbon along a closed path, and flat surfaces from rings.
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/Mesh.h"
#include "geometry/IntPolygon.h"

namespace ws {

class MeshUtility {
 public:
  // Refills `mesh` with a closed ribbon `width` wide along the closed path `points`
  // (2n + 2 vertices, 6n indices, uv channel 0, no normals). u runs 0 .. R along the
  // loop, R = path length rounded half to even, which `totalLength` receives.
  static Mesh& CreateLineMeshFromPoints(Mesh& mesh, std::span<const Vector2> points, float width,
                                        float& totalLength);

  // A flat mesh filling each integer ring on its own (holes are not cut out).
  static Mesh CreateMeshSurfaceFromPolygons(const IntPolygons& polygons, Vector2 size);
  // A flat mesh filling each counter-clockwise float ring on its own; uv = xy / size + 0.5.
  static Mesh CreateMeshSurfaceFromVertices(const std::vector<std::vector<Vector2>>& polygons, Vector2 size);
  // Same into an existing mesh, reusing its buffers.
  static Mesh& CreateMeshSurfaceFromVertices(Mesh& mesh, const std::vector<std::vector<Vector2>>& polygons,
                                             Vector2 size);
};

}  // namespace ws
