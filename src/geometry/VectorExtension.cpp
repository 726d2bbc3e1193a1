/*
 * Stateless 2D helpers that normalise, shorten and build vectors, with zero lengths handled apart
 * so that nothing is divided by them.
 */
#include "geometry/VectorExtension.h"

#include <cmath>

namespace ws {

Vector2 VectorExtension::Unit(Vector2 v) {
  const float len = glm::length(v);
  return len > kMinLength ? v / len : Vector2(0.0f);
}

Vector2 VectorExtension::CrossWithNormalization(Vector2 v) { return Cross(Unit(v)); }

float VectorExtension::NormalizeOutLength(Vector2& v) {
  const float len = glm::length(v);
  // Only an exact 0 is special here: a length of 0.000001 still gives a unit vector, whereas Unit
  // returns zero.
  v = len == 0.0f ? Vector2(0.0f) : v / len;
  return len;
}

Vector2 VectorExtension::LimitLength(Vector2 v, float limit) {
  const float len = glm::length(v);
  if (len > limit && len > 0.0f) return v * (limit / len);
  return v;
}

Vector2 VectorExtension::UnitAngle(float angle) { return {std::cos(angle), std::sin(angle)}; }

}  // namespace ws
