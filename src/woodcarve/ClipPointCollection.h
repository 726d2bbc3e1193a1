#pragma once
// The check points that decide when the board is clean: a square grid in the
// dust layer's clip space, each point marked once the sander has passed over
// it. The dust polygons themselves are never asked.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace ws {

class ClipPointCollection : public Component {
 public:
  // Points along each side.
  int resolution = 10;
  // The first point, and the spacing between neighbours (clip-space units).
  Vector2 offset{0};
  float padding = 1;

  std::vector<Vector2> points;
  // One a point: already passed over.
  std::vector<bool> clipBuffers;
  int count = 0;
  int clipCount = 0;

  // A fresh grid, every point unmarked. A resolution below 1 gives no points
  // (and a collection that is clear at once), with a log line.
  void Spawn();
  // Marks every unmarked point closer than `radius` to `point`.
  void Clip(Vector2 point, float radius);
  bool IsClear() const { return count == clipCount; }
};

}  // namespace ws
