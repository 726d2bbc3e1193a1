#pragma once
// Shapes the 2D polygon collider beside it into a round-nosed bar: a half circle of
// `width` on top of a bar `height` tall, standing on the base line y = 0.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace ws {

class TurningShapeCreator : public Component {
 public:
  Vector2 offset{0};
  // Arc segments; the arc steps by 180 / segment whole degrees.
  int segment = 0;
  float width = 1;
  float height = 1;

  // Rebuilds the collider every frame, so scene edits show at once.
  void Update() override;
  // The segment + 3 outline points: the arc, then the two base corners (without `offset`).
  void BuildPoints(std::vector<Vector2>& out) const;

 private:
  std::vector<Vector2> points_;
};

}  // namespace ws
