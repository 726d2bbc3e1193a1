/*
 * Turns a size into one four-cornered convex shape and detects when that size has changed since
 * the last build.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include "engine/physics2d/ShapeBuilder.h"

namespace ws {

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) const {
  // A negative size gives the same rectangle, its corners still counter-clockwise.
  const Vector2 h = glm::abs(size) * 0.5f;
  const Vector2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  builder.AddConvex(corners);
}

bool BoxCollider2D::ShapeFieldsChanged() {
  if (builtSize_ == size) return false;
  builtSize_ = size;
  return true;
}

}  // namespace ws
