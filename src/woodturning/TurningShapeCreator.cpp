/*
 * Recomputes a round-nosed outline each frame for the polygon collider on the same object, reusing
 * one point buffer.
 */
#include "woodturning/TurningShapeCreator.h"

#include <cmath>

#include "engine/physics2d/Physics2D.h"

namespace ws {

void TurningShapeCreator::BuildPoints(std::vector<Vector2>& out) const {
  out.clear();
  const int s = segment;
  // Four segments give 45 degrees; zero skips the division, and the loop adds one point at angle
  // 0.
  const int step = s != 0 ? 180 / s : 0;
  const float radius = width / 2;
  for (int i = 0; i <= s; ++i) {
    const float angle = static_cast<float>(step * i) * kDeg2Rad;
    out.emplace_back(offset.x + radius * std::cos(angle), offset.y + height + radius * std::sin(angle));
  }
  out.emplace_back(-width / 2, 0.0f);
  out.emplace_back(width / 2, 0.0f);
}

void TurningShapeCreator::Update() {
  auto* collider = GetComponent<PolygonCollider2D>();
  if (!collider) return;
  BuildPoints(points_);
  collider->SetPath(0, points_);
}

}  // namespace ws
