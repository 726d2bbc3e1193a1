#pragma once
// A shape a board is cut with (TerrainCutter is the one every step uses).
#include "board/ClipBounds.h"
#include "engine/Math.h"
#include "geometry/IntPolygon.h"

namespace ws {

class IClip {
 public:
  virtual ~IClip() = default;
  // The box around the shape, board units.
  virtual ClipBounds GetBounds() const = 0;
  // The shape as one integer ring (either winding); valid until the shape changes.
  virtual const IntPolygon& GetVertices() const = 0;
  // Whether the shape may touch the block centred at `p` with side `size` (board
  // units). A false positive only costs time; a false negative leaves material uncut.
  virtual bool CheckBlockOverlapping(Vector2 p, float size) const = 0;
};

}  // namespace ws
