/*
 * Emits one circle about the local origin and detects a changed radius by comparing it with the
 * last one recorded.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include "engine/physics2d/ShapeBuilder.h"

namespace ws {

void CircleCollider2D::BuildShapes(ShapeBuilder& builder) const { builder.AddCircle(Vector2(0), radius); }

bool CircleCollider2D::ShapeFieldsChanged() {
  if (builtRadius_ == radius) return false;
  builtRadius_ = radius;
  return true;
}

}  // namespace ws
