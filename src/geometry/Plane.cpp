/*
 * Solves for the t where origin + direction * t meets the plane; negative means behind the origin.
 */
#include "geometry/Plane.h"

#include <cmath>

namespace ws {

float Plane::Raycast(const Ray& ray) const {
  const float along = glm::dot(ray.direction, normal);
  if (std::abs(along) < 1e-8f) return 0;
  return -(glm::dot(ray.origin, normal) + distance) / along;
}

}  // namespace ws
