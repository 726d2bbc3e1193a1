#pragma once
// One edge collider of the board's pool, lent to a block for one of its edge lines.
#include "engine/Handle.h"
#include "engine/physics2d/EdgeCollider2D.h"

namespace ws {

struct BlockColliderProxy {
  // Lent to a block (its collider is enabled).
  bool enabled = false;
  // On the pool's owner object; empty when that object was gone when it was made.
  Handle<EdgeCollider2D> collider;
  // Its place in the pool.
  int slot = -1;
};

}  // namespace ws
