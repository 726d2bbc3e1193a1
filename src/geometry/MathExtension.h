#pragma once
// Polygon measures and small numeric helpers on float 2D points.
#include <span>
#include <vector>

#include "engine/Math.h"

namespace ws {

class MathExtension {
 public:
  // from + (to - from) * t, t = (value - invLerpA) / (invLerpB - invLerpA) clamped to [0, 1];
  // t = 0 (so `from`) when invLerpA == invLerpB.
  static float Map(float from, float to, float invLerpA, float invLerpB, float value);

  // Component-wise min and max of `points`; for none, lower = (+max float) and upper = (-max float).
  static void GetBounds(std::span<const Vector2> points, Vector2& lowerPoint, Vector2& upperPoint);

  // Ramer-Douglas-Peucker in place: ends kept, a point kept when farther than
  // `tolerance` from the chord it would be dropped from.
  static void Simplify(std::vector<Vector2>& points, float tolerance);

  // |sum of p(i) x p(i+1)| for i = 0 .. n-2: the closing pair is left out and the sum is
  // not halved, so a ring that repeats its first point measures twice its area.
  // The scoring thresholds are stated in this measure.
  static float Area(std::span<const Vector2> points);

  // Intersection of segments p1-p2 and p3-p4. `p` = p1 + (p2 - p1) * u is written even when
  // they miss; true when 0 <= u, v <= 1 (ends count). Parallel: p = 0, u = v = 0, false.
  static bool SegmentIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, Vector2& p, float& u, float& v);
};

}  // namespace ws
