#pragma once
// Small 2D vector helpers shared by the tools and the mesh builders.
#include "engine/Math.h"

namespace ws {

class VectorExtension {
 public:
  // Lengths at or below this count as zero when normalising.
  static constexpr float kMinLength = 0.00001f;

  // `v` turned a quarter turn counter-clockwise: (-y, x).
  static Vector2 Cross(Vector2 v) { return {-v.y, v.x}; }
  // The unit vector of `v`; zero for a (near) zero `v`.
  static Vector2 Unit(Vector2 v);
  // Cross of the unit vector of `v`; zero for a (near) zero `v`.
  static Vector2 CrossWithNormalization(Vector2 v);
  // Normalises `v` in place (zero if its length is 0) and returns the old length.
  static float NormalizeOutLength(Vector2& v);
  // `v` shortened to `limit` if it is longer; otherwise unchanged.
  static Vector2 LimitLength(Vector2 v, float limit);
  // (x, y, 0).
  static Vector3 ToVector3(Vector2 p) { return {p.x, p.y, 0.0f}; }
  // (cos, sin) of an angle in radians.
  static Vector2 UnitAngle(float angle);
};

}  // namespace ws
