#pragma once
// Result of a 2D ray cast; false when nothing was hit.
#include "engine/Math.h"

namespace ws {

class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point{0};
  // Surface normal at the hit, facing the ray.
  Vector2 normal{0};
  // Distance from the origin in world units, and as a fraction of the cast length.
  float distance = 0;
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace ws
