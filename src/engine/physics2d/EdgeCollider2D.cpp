#include "engine/physics2d/EdgeCollider2D.h"

#include "engine/physics2d/ShapeBuilder.h"

namespace ws {

void EdgeCollider2D::SetPoints(std::span<const Vector2> points) {
  points_.assign(points.begin(), points.end());
  RebuildChanged();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) const { builder.AddPolyline(points_, edgeRadius, builtPoints_); }

bool EdgeCollider2D::UpdateShapes(ShapeBuilder& builder) {
  return builder.UpdatePolyline(points_, edgeRadius, builtPoints_);
}

bool EdgeCollider2D::ShapeFieldsChanged() {
  if (builtRadius_ == edgeRadius) return false;
  builtRadius_ = edgeRadius;
  return true;
}

}  // namespace ws
