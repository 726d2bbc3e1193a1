#pragma once
// What a 2D collision notice carries, seen from the receiving collider.
#include <vector>

#include "engine/Math.h"

namespace ws {

class Collider2D;
class Rigidbody2D;

// The data is transient: valid during the callback only; do not keep pointers.
struct Collision2D {
  // The other collider, the receiver's own collider, and the other's body
  // (nullptr for a collider without one).
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  // Velocity of the other body relative to the receiver's, units per second.
  Vector2 relativeVelocity{0};
  // World contact points (empty on exit).
  std::vector<Vector2> contacts;
};

}  // namespace ws
