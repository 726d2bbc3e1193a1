/*
 * Scales float points to integer coordinates for clipping and back, and builds a rounded board
 * outline in either form. The overloads that return a container forward to the ones that fill
 * `out`, and each point goes through ToVector2i or ToVector2, so scale and rounding live in one
 * place. No state is kept between calls.
 */
#include "geometry/PolygonExtension.h"

#include <algorithm>
#include <cstdint>

#include "geometry/VectorExtension.h"

namespace ws {

IntPoint PolygonExtension::ToVector2i(Vector2 p) {
  // The product stays a float on purpose: cut results must match bit for bit.
  const float x = p.x * float2int64;
  // A float holds 24 significant bits, so past 16777216 (about 16.78 units) the product steps by 2
  // or more. It must be finite and fit int64_t, or the cast below is undefined.
  const float y = p.y * float2int64;
  return {static_cast<int64_t>(x), static_cast<int64_t>(y)};
}

Vector2 PolygonExtension::ToVector2(IntPoint p) {
  return {static_cast<float>(p.x) / float2int64, static_cast<float>(p.y) / float2int64};
}

Vector3 PolygonExtension::ToVector3(IntPoint p) {
  const Vector2 v = ToVector2(p);
  return {v.x, v.y, 0.0f};
}

void PolygonExtension::ToPolygon(std::span<const Vector2> points, IntPolygon& out, bool closed, bool inverse) {
  out.clear();
  out.reserve(points.size() + (closed ? 1 : 0));
  if (inverse) {
    for (auto it = points.rbegin(); it != points.rend(); ++it) out.push_back(ToVector2i(*it));
  } else {
    for (const Vector2& p : points) out.push_back(ToVector2i(p));
  }
  // Runs after the reversal, so with both flags the repeated point is the last input point: A, B,
  // C gives C, B, A, C.
  if (closed && !out.empty()) out.push_back(out.front());
}

IntPolygon PolygonExtension::ToPolygon(std::span<const Vector2> points, bool closed, bool inverse) {
  IntPolygon out;
  ToPolygon(points, out, closed, inverse);
  return out;
}

void PolygonExtension::ToVector2List(const IntPolygon& polygon, std::vector<Vector2>& out, bool closed,
                                     bool inverse) {
  out.clear();
  out.reserve(polygon.size() + (closed ? 1 : 0));
  if (inverse) {
    for (auto it = polygon.rbegin(); it != polygon.rend(); ++it) out.push_back(ToVector2(*it));
  } else {
    for (const IntPoint& p : polygon) out.push_back(ToVector2(p));
  }
  if (closed && !out.empty()) out.push_back(out.front());
}

std::vector<Vector2> PolygonExtension::ToVector2List(const IntPolygon& polygon, bool closed, bool inverse) {
  std::vector<Vector2> out;
  ToVector2List(polygon, out, closed, inverse);
  return out;
}

std::vector<Vector2> PolygonExtension::GenerateBoardVertices(float width, float height, float roundedSize,
                                                             int segment) {
  const int s = std::max(1, segment);
  const float hw = width / 2.0f;
  const float hh = height / 2.0f;
  const Vector2 centres[4] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
  std::vector<Vector2> out;
  out.reserve(static_cast<size_t>(4 * (s + 1)));
  for (int corner = 0; corner < 4; ++corner) {
    const float startAngle = 90.0f * static_cast<float>(corner);
    // Both ends of the arc are emitted, so the straight sides run from one arc's last point to the
    // next arc's first. With segment 2 each corner gives 0, 45 and 90 degrees from its start, 12
    // points in all.
    for (int k = 0; k <= s; ++k) {
      const float degrees = static_cast<float>(k) / static_cast<float>(s) * 90.0f + startAngle;
      out.push_back(centres[corner] + roundedSize * VectorExtension::UnitAngle(degrees * kDeg2Rad));
    }
  }
  return out;
}

IntPolygon PolygonExtension::GenerateBoardPolygons(float width, float height, float roundedSize, int segment) {
  return ToPolygon(GenerateBoardVertices(width, height, roundedSize, segment));
}

Vector2 PolygonExtension::Normalize(Vector2 p, float& length) {
  length = glm::length(p);
  // Negated so that a NaN length also yields the zero vector; `length` keeps the measured value
  // even then.
  if (!(length > VectorExtension::kMinLength)) return Vector2(0.0f);
  return p / length;
}

}  // namespace ws
