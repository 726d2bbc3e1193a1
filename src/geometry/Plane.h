#pragma once
// A plane n . p + distance = 0: what a tool aims at where no mesh is (the
// spray can's second surface, a board lying flat).
#include "engine/Camera.h"
#include "engine/Math.h"

namespace ws {

struct Plane {
  Vector3 normal{0, 0, 1};
  float distance = 0;
  // The ray's distance to the plane; 0 (the ray's origin) when the ray runs parallel to it.
  float Raycast(const Ray& ray) const;
};

}  // namespace ws
