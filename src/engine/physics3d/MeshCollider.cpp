/*
 * Casts a world ray against the mesh by trying its triangles one after another in mesh space and
 * keeping the nearest hit. The loop stores just the distance, the triangle number and two weights;
 * point, normal and uvs are worked out once, for the winner. `hit` is written only on success, so
 * a miss leaves the caller's value as it was.
 */
#include "engine/physics3d/MeshCollider.h"

#include <cmath>

#include "engine/Transform.h"

namespace ws {

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  if (!isActiveAndEnabled() || !sharedMesh) return false;
  const float len = glm::length(ray.direction);
  // Written as negated comparisons so that a NaN length or distance is refused too.
  if (!(len > 0) || !(maxDistance > 0)) return false;
  const Vector3 worldDir = ray.direction / len;

  // Test in the mesh's own space. The local direction is not normalised, so
  // the ray parameter stays a world distance.
  const Transform& t = transform();
  const Matrix4x4 toLocal = t.worldToLocalMatrix();
  const Vector3 o = Vector3(toLocal * Vector4(ray.origin, 1));
  const Vector3 d = Vector3(toLocal * Vector4(worldDir, 0));

  const Mesh& mesh = *sharedMesh;
  const auto& v = mesh.vertices;
  const auto& tri = mesh.triangles;
  const int vertexCount = static_cast<int>(v.size());
  float best = maxDistance;
  int bestTri = -1;
  float bestU = 0, bestV = 0;
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    const int i0 = tri[i], i1 = tri[i + 1], i2 = tri[i + 2];
    // Triangles with an index outside the vertex list are skipped, so the winner's corners can be
    // read below without another check.
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
    const Vector3 e1 = v[static_cast<size_t>(i1)] - v[static_cast<size_t>(i0)];
    const Vector3 e2 = v[static_cast<size_t>(i2)] - v[static_cast<size_t>(i0)];
    // Solves o + dist * d = v0 + u * e1 + w * e2 by Cramer's rule (Möller-Trumbore). The sign of
    // `det` tells the face and is not tested, so both faces count.
    const Vector3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-12f) continue;  // parallel or degenerate
    const float invDet = 1.0f / det;
    const Vector3 s = o - v[static_cast<size_t>(i0)];
    const float u = glm::dot(s, p) * invDet;
    if (u < 0 || u > 1) continue;
    const Vector3 q = glm::cross(s, e1);
    const float w = glm::dot(d, q) * invDet;
    if (w < 0 || u + w > 1) continue;
    const float dist = glm::dot(e2, q) * invDet;
    // `best` starts at `maxDistance`, so one test limits the range and keeps the nearest. On a tie
    // the later triangle wins.
    if (dist < 0 || dist > best) continue;
    best = dist;
    bestTri = static_cast<int>(i / 3);
    bestU = u;
    bestV = w;
  }
  if (bestTri < 0) return false;

  const size_t base = static_cast<size_t>(bestTri) * 3;
  const size_t i0 = static_cast<size_t>(tri[base]), i1 = static_cast<size_t>(tri[base + 1]),
               i2 = static_cast<size_t>(tri[base + 2]);
  // Corner order i0, i1, i2: u = 0.25 and w = 0.5 give weights (0.25, 0.25, 0.5).
  const Vector3 bary(1 - bestU - bestV, bestU, bestV);
  hit = RaycastHit{};
  hit.collider = const_cast<MeshCollider*>(this);
  hit.distance = best;
  hit.point = ray.origin + worldDir * best;
  hit.barycentricCoordinate = bary;
  hit.triangleIndex = bestTri;
  // Normals go to world space through the inverse transpose (scaled meshes).
  const Vector3 localNormal = glm::cross(v[i1] - v[i0], v[i2] - v[i0]);
  // `toLocal` is already the inverse, so only the transpose is left to take.
  Vector3 n = glm::transpose(glm::mat3(toLocal)) * localNormal;
  n = glm::length(n) > 0 ? glm::normalize(n) : -worldDir;
  if (glm::dot(n, worldDir) > 0) n = -n;
  hit.normal = n;
  auto lerpUv = [&](const std::vector<Vector2>& uv) {
    // A channel without one uv per vertex gives (0, 0) instead of being read out of range.
    if (uv.size() != v.size()) return Vector2(0);
    return uv[i0] * bary.x + uv[i1] * bary.y + uv[i2] * bary.z;
  };
  hit.textureCoord = lerpUv(mesh.uv);
  hit.textureCoord2 = lerpUv(mesh.uv2);
  return true;
}

}  // namespace ws
