/*
 * Measures and reduces lists of float points, remaps ranges and intersects segments. The functions
 * do not depend on one another; Simplify alone uses the segment distance helper and keeps
 * per-thread scratch buffers, so threads working on separate point lists do not disturb each
 * other.
 */
#include "geometry/MathExtension.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ws {

namespace {

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // Without this a zero-length segment would divide by zero below; Simplify meets one when an
  // outline ends on its first point.
  if (len2 <= 0.0f) return glm::length(p - a);
  const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

}  // namespace

float MathExtension::Map(float from, float to, float invLerpA, float invLerpB, float value) {
  float t = 0.0f;
  if (invLerpA != invLerpB) t = std::clamp((value - invLerpA) / (invLerpB - invLerpA), 0.0f, 1.0f);
  return from + (to - from) * t;
}

void MathExtension::GetBounds(std::span<const Vector2> points, Vector2& lowerPoint, Vector2& upperPoint) {
  constexpr float big = std::numeric_limits<float>::max();
  lowerPoint = Vector2(big);
  upperPoint = Vector2(-big);
  for (const Vector2& p : points) {
    lowerPoint = glm::min(lowerPoint, p);
    upperPoint = glm::max(upperPoint, p);
  }
}

void MathExtension::Simplify(std::vector<Vector2>& points, float tolerance) {
  const size_t n = points.size();
  if (n < 3) return;
  // Reused between calls: outlines are simplified while the player draws.
  thread_local std::vector<char> keep;
  thread_local std::vector<std::pair<size_t, size_t>> stack;
  keep.assign(n, 0);
  keep.front() = keep.back() = 1;
  stack.clear();
  stack.emplace_back(0, n - 1);
  // Each entry is a span whose ends are kept. Its farthest inner point, if beyond tolerance, is
  // kept too and splits the span; otherwise all its inner points drop.
  while (!stack.empty()) {
    const auto [first, last] = stack.back();
    stack.pop_back();
    float farthest = 0.0f;
    size_t index = first;
    for (size_t i = first + 1; i < last; ++i) {
      const float d = DistanceToSegment(points[i], points[first], points[last]);
      if (d > farthest) {
        farthest = d;
        index = i;
      }
    }
    if (index != first && farthest > tolerance) {
      keep[index] = 1;
      stack.emplace_back(first, index);
      stack.emplace_back(index, last);
    }
  }
  size_t out = 0;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) points[out++] = points[i];
  points.resize(out);
}

float MathExtension::Area(std::span<const Vector2> points) {
  if (points.size() < 2) return 0.0f;
  float sum = 0.0f;
  // Leaving out the closing pair matters: the square (1,1), (2,1), (2,2), (1,2) sums to 3, and to
  // 2 once (1,1) is repeated.
  for (size_t i = 0; i + 1 < points.size(); ++i)
    sum += points[i].x * points[i + 1].y - points[i].y * points[i + 1].x;
  return std::fabs(sum);
}

bool MathExtension::SegmentIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, Vector2& p, float& u,
                                        float& v) {
  const Vector2 r = p2 - p1;
  const Vector2 s = p4 - p3;
  const Vector2 q = p3 - p1;
  const float d = r.y * s.x - r.x * s.y;
  if (d == 0.0f) {
    p = Vector2(0.0f);
    u = v = 0.0f;
    return false;
  }
  // Crossing (0,0)-(2,0) with (1,-1)-(1,1) gives d = -4, u = -2 / -4 = 0.5 and v = 0.5, so p =
  // (1,0).
  u = (q.y * s.x - q.x * s.y) / d;
  v = (r.x * q.y - r.y * q.x) / d;
  p = p2 * u + p1 * (1.0f - u);
  return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

}  // namespace ws
