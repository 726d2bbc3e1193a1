#pragma once
// Where a 3D ray met a mesh collider.
#include "engine/Math.h"

namespace ws {

class MeshCollider;

struct RaycastHit {
  MeshCollider* collider = nullptr;
  // World point and unit normal of the face hit, turned towards the ray.
  Vector3 point{0};
  Vector3 normal{0};
  // World units from the ray's origin.
  float distance = 0;
  // Weights of the triangle's three corners at the hit (sum 1).
  Vector3 barycentricCoordinate{0};
  int triangleIndex = -1;
  // Interpolated uv channels 0 and 1 ((0, 0) when the mesh has none).
  Vector2 textureCoord{0};
  Vector2 textureCoord2{0};
};

}  // namespace ws
