/*
 * Fills a mesh's vertex channels and derives its normals and bounds. Each setter copies its input
 * and moves the version on, which tells the renderer to upload again. Setting triangles also
 * refreshes the bounds, so set vertices first; changing vertices alone leaves the old bounds until
 * RecalculateBounds runs.
 */
#include "engine/Mesh.h"

#include <algorithm>
#include <limits>

namespace ws {

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  uv2.clear();
  colors.clear();
  triangles.clear();
  bounds = {};
  MarkChanged();
}

void Mesh::SetVertices(std::span<const Vector3> v) {
  vertices.assign(v.begin(), v.end());
  MarkChanged();
}

void Mesh::SetNormals(std::span<const Vector3> n) {
  normals.assign(n.begin(), n.end());
  MarkChanged();
}

void Mesh::SetUVs(int channel, std::span<const Vector2> t) {
  (channel == 0 ? uv : uv2).assign(t.begin(), t.end());
  MarkChanged();
}

void Mesh::SetColors(std::span<const Color> c) {
  colors.assign(c.begin(), c.end());
  MarkChanged();
}

void Mesh::SetTriangles(std::span<const int> t) {
  triangles.assign(t.begin(), t.end());
  RecalculateBounds();
  MarkChanged();
}

void Mesh::RecalculateNormals() {
  normals.resize(vertices.size());
  CalculateNormals(vertices, triangles, normals);
  MarkChanged();
}

void Mesh::CalculateNormals(std::span<const Vector3> vertices, std::span<const int> triangles,
                            std::span<Vector3> normals) {
  std::fill(normals.begin(), normals.end(), Vector3(0));
  const size_t n = vertices.size();
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const auto a = static_cast<size_t>(triangles[i]), b = static_cast<size_t>(triangles[i + 1]),
               c = static_cast<size_t>(triangles[i + 2]);
    // A negative index becomes a huge size_t and fails the same test; the triangle is then skipped
    // whole.
    if (a >= n || b >= n || c >= n) continue;
    // Left unnormalised: the length is twice the triangle's area, which gives larger faces more
    // weight.
    const Vector3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (auto& v : normals) {
    const float len = glm::length(v);
    // Unused vertices, and those whose faces cancel out, have no direction and get +Z instead of a
    // division by zero.
    v = len > 1e-12f ? v / len : Vector3(0, 0, 1);
  }
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const auto& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // An axis running from 1 to 5 gives centre 3 and extent 2.
  bounds.center = (lo + hi) * 0.5f;
  bounds.extents = (hi - lo) * 0.5f;
}

}  // namespace ws
