/*
 * Builds the single polygon a blade covers when it slides from one position to another. Initialize
 * stores the outline in the chisel's frame; BuildClipPolygon splits it at its two sideways
 * extremes and places one chain of points at the end and the other at the beginning.
 */
#include "woodturning/ChiselClipPolygon.h"

#include "engine/SceneObject.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "geometry/PolygonExtension.h"

namespace ws {

void ChiselClipPolygon::Initialize(const PolygonCollider2D& collider, float& clampOffset) {
  const Vector3 lp = collider.transform().localPosition;
  std::vector<Vector2> points;
  for (Vector2 p : collider.GetPath(0)) points.push_back(p + collider.offset + Vector2(lp.x, lp.y));
  Initialize(std::move(points), clampOffset);
}

void ChiselClipPolygon::Initialize(std::vector<Vector2> points, float& clampOffset) {
  basePolygon = std::move(points);
  for (Vector2 p : basePolygon) clampOffset = std::max(clampOffset, p.y);
}

void ChiselClipPolygon::BuildClipPolygon(Vector2 begin, Vector2 end) {
  clipPolygon.clear();
  const size_t k = basePolygon.size();
  if (k == 0) return;
  const Vector2 d = end - begin;
  // s(i) is how far point i stands out sideways of the motion: the extremes are where
  // the blade's outline leaves the leading side for the trailing side.
  size_t lo = 0, hi = 0;
  float sLo = 0, sHi = 0;
  for (size_t i = 0; i < k; ++i) {
    // For a move to the right, d = (1, 0), s is simply the point's y, so lo and hi are the lowest
    // and highest points.
    const float s = d.x * basePolygon[i].y - d.y * basePolygon[i].x;
    if (i == 0 || s < sLo) sLo = s, lo = i;
    if (i == 0 || s > sHi) sHi = s, hi = i;
  }
  // Each extreme is written at both positions to join the two chains, so a moving square gives 4 +
  // 2 = 6 points.
  clipPolygon.push_back(PolygonExtension::ToVector2i(begin + basePolygon[lo]));
  for (size_t i = lo; i != hi; i = (i + 1) % k) clipPolygon.push_back(PolygonExtension::ToVector2i(end + basePolygon[i]));
  clipPolygon.push_back(PolygonExtension::ToVector2i(end + basePolygon[hi]));
  for (size_t i = hi; i != lo; i = (i + 1) % k) clipPolygon.push_back(PolygonExtension::ToVector2i(begin + basePolygon[i]));
}

}  // namespace ws
