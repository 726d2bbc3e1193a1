/*
 * Fills meshes with a mitred ribbon around a closed path or with triangulated flat rings. The
 * builders clear the mesh, write vertices, uv and triangles, then recalculate bounds and mark the
 * mesh changed. The surface variants funnel into the one that refills an existing mesh, and
 * integer rings are first converted to float points.
 */
#include "geometry/MeshUtility.h"

#include <cmath>

#include "geometry/PolygonExtension.h"
#include "geometry/Triangle.h"
#include "geometry/VectorExtension.h"

namespace ws {

Mesh& MeshUtility::CreateLineMeshFromPoints(Mesh& mesh, std::span<const Vector2> points, float width,
                                            float& totalLength) {
  mesh.Clear();
  totalLength = 0.0f;
  const size_t n = points.size();
  if (n < 2) return mesh;

  // The cumulative lengths go into the u coordinates first and are scaled below.
  std::vector<Vector2>& uv = mesh.uv;
  // Two vertices per point plus a repeat of the first pair, since the seam needs u = 0 on one side
  // and u = R on the other.
  uv.resize(2 * n + 2);
  float c = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) c += glm::length(points[i] - points[i - 1]);
    uv[2 * i] = {c, 0.0f};
    uv[2 * i + 1] = {c, 1.0f};
  }
  const float length = c + glm::length(points[0] - points[n - 1]);
  const float rounded = std::nearbyint(length);  // half to even under the default rounding mode
  // Stretches u so the loop ends on a whole number: a length of 9.6 rounds to 10 and m is about
  // 1.042.
  const float m = length > 0.0f ? rounded / length : 0.0f;
  totalLength = rounded;
  for (size_t i = 0; i < 2 * n; ++i) uv[i].x *= m;
  uv[2 * n] = {rounded, 0.0f};
  uv[2 * n + 1] = {rounded, 1.0f};

  std::vector<Vector3>& vertices = mesh.vertices;
  vertices.resize(2 * n + 2);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = points[i];
    const Vector2 d1 = VectorExtension::Unit(p - points[(i + n - 1) % n]);
    const Vector2 d2 = VectorExtension::Unit(points[(i + 1) % n] - p);
    Vector2 t = VectorExtension::Unit(d1 + d2);
    float along = glm::dot(d1, t);
    if (!(along > VectorExtension::kMinLength)) {
      // A repeated point or a full turn back has no mitre; an unmitred edge keeps the
      // vertices finite.
      t = d1 != Vector2(0.0f) ? d1 : d2;
      along = 1.0f;
    }
    // along is the cosine between the edge and the mitre direction, so dividing by it keeps the
    // ribbon's width constant round corners: width 2 at a right angle gives 1 / 0.707, about 1.41.
    const float half = width / along / 2.0f;
    vertices[2 * i] = Vector3(p + Vector2(t.y, -t.x) * half, 0.0f);
    vertices[2 * i + 1] = Vector3(p + Vector2(-t.y, t.x) * half, 0.0f);
  }
  vertices[2 * n] = vertices[0];
  vertices[2 * n + 1] = vertices[1];

  std::vector<int>& triangles = mesh.triangles;
  triangles.resize(6 * n);
  // The last quad joins pair n - 1 to the repeated pair n, so the indices need no wrap and peak at
  // 2n + 1.
  for (size_t i = 0; i < n; ++i) {
    const int v = static_cast<int>(2 * i);
    int* tri = &triangles[6 * i];
    tri[0] = v;
    tri[1] = v + 1;
    tri[2] = v + 2;
    tri[3] = v + 2;
    tri[4] = v + 1;
    tri[5] = v + 3;
  }
  mesh.RecalculateBounds();
  mesh.MarkChanged();
  return mesh;
}

Mesh& MeshUtility::CreateMeshSurfaceFromVertices(Mesh& mesh, const std::vector<std::vector<Vector2>>& polygons,
                                                 Vector2 size) {
  mesh.Clear();
  std::vector<Vector3>& vertices = mesh.vertices;
  std::vector<int>& triangles = mesh.triangles;
  for (const auto& polygon : polygons) {
    const int begin = static_cast<int>(vertices.size());
    // Reversed: the ear test only advances on clockwise rings.
    for (auto it = polygon.rbegin(); it != polygon.rend(); ++it) vertices.emplace_back(it->x, it->y, 0.0f);
    Triangle::Triangulate(vertices, begin, static_cast<int>(vertices.size()), triangles);
  }
  // A surface centred on the origin and as large as size maps to 0..1: x = -size.x / 2 gives 0.
  // Both components of size must be nonzero.
  mesh.uv.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i)
    mesh.uv[i] = {vertices[i].x / size.x + 0.5f, vertices[i].y / size.y + 0.5f};
  mesh.RecalculateBounds();
  mesh.RecalculateNormals();
  mesh.MarkChanged();
  return mesh;
}

Mesh MeshUtility::CreateMeshSurfaceFromVertices(const std::vector<std::vector<Vector2>>& polygons, Vector2 size) {
  Mesh mesh;
  CreateMeshSurfaceFromVertices(mesh, polygons, size);
  return mesh;
}

Mesh MeshUtility::CreateMeshSurfaceFromPolygons(const IntPolygons& polygons, Vector2 size) {
  std::vector<std::vector<Vector2>> rings;
  rings.reserve(polygons.size());
  for (const IntPolygon& polygon : polygons) rings.push_back(PolygonExtension::ToVector2List(polygon));
  return CreateMeshSurfaceFromVertices(rings, size);
}

}  // namespace ws
