#pragma once
// Conversions between the game's float points and the integer coordinates of
// polygon clipping, plus the rounded-rectangle board outline.
#include <span>
#include <vector>

#include "engine/Math.h"
#include "geometry/IntPolygon.h"

namespace ws {

class PolygonExtension {
 public:
  // Integer units per float unit; every clipping operation uses this one scale.
  static constexpr float float2int64 = 1000000.0f;

  // Integer point of `p`; each product is taken in single precision and truncated toward zero.
  static IntPoint ToVector2i(Vector2 p);
  // As above; z is ignored.
  static IntPoint ToVector2i(const Vector3& p) { return ToVector2i(Vector2(p.x, p.y)); }
  // Float point of `p` (each coordinate converted to float, then divided by the scale).
  static Vector2 ToVector2(IntPoint p);
  // As ToVector2 with z = 0.
  static Vector3 ToVector3(IntPoint p);

  // Integer ring of `points`; `inverse` reverses the order, `closed` repeats the first emitted point.
  static IntPolygon ToPolygon(std::span<const Vector2> points, bool closed = false, bool inverse = false);
  // Same into `out` (its capacity is reused).
  static void ToPolygon(std::span<const Vector2> points, IntPolygon& out, bool closed = false, bool inverse = false);
  // Float points of `polygon`; flags as ToPolygon.
  static std::vector<Vector2> ToVector2List(const IntPolygon& polygon, bool closed = false, bool inverse = false);
  // Same into `out` (its capacity is reused).
  static void ToVector2List(const IntPolygon& polygon, std::vector<Vector2>& out, bool closed = false,
                            bool inverse = false);
  // Same as ToVector2List; for callers that hold the points as a fixed array.
  static std::vector<Vector2> ToVector2Array(const IntPolygon& polygon, bool closed = false, bool inverse = false) {
    return ToVector2List(polygon, closed, inverse);
  }

  // Counter-clockwise rounded rectangle, 4 * (segment + 1) points: a `width` x `height`
  // core with corner arcs of radius `roundedSize` (outer size grows by 2 * roundedSize).
  static std::vector<Vector2> GenerateBoardVertices(float width, float height, float roundedSize, int segment);
  // The same outline as an integer ring.
  static IntPolygon GenerateBoardPolygons(float width, float height, float roundedSize, int segment);

  // Unit vector of `p`, its length in `length`; the zero vector for lengths up to 0.00001.
  static Vector2 Normalize(Vector2 p, float& length);
};

}  // namespace ws
