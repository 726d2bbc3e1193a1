#pragma once
// One blade of a chisel and the area it sweeps between two chisel positions.
#include <vector>

#include "engine/Math.h"
#include "geometry/IntPolygon.h"

namespace ws {

class PolygonCollider2D;

class ChiselClipPolygon {
 public:
  // The blade outline in the chisel's frame (collider points + offset + the blade object's local x, y).
  std::vector<Vector2> basePolygon;
  // The latest swept area, integer units; rebuilt by every BuildClipPolygon.
  IntPolygon clipPolygon;

  // Takes the blade from `collider` (path 0); raises `clampOffset` to the highest blade y.
  void Initialize(const PolygonCollider2D& collider, float& clampOffset);
  // Same from points already in the chisel's frame.
  void Initialize(std::vector<Vector2> points, float& clampOffset);
  // The blade swept from `begin` to `end` (chisel positions): its leading side at `end`,
  // its trailing side at `begin`. Exact for a convex blade listed in order.
  void BuildClipPolygon(Vector2 begin, Vector2 end);
};

}  // namespace ws
