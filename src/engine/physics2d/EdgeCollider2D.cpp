#include "engine/physics2d/EdgeCollider2D.h"

#include "engine/physics2d/ShapeBuilder.h"

namespace ws {

void EdgeCollider2D::SetPoints(std::span<const Vector2> points) {
  points_.assign(points.begin(), points.end());
  RebuildChanged();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) const {
  builder.AddPolyline(points_, edgeRadius, oneSided, builtPoints_);
}

bool EdgeCollider2D::UpdateShapes(ShapeBuilder& builder) {
  return builder.UpdatePolyline(points_, edgeRadius, oneSided, builtPoints_);
}

bool EdgeCollider2D::ShapeFieldsChanged() {
  if (builtRadius_ == edgeRadius && builtOneSided_ == oneSided) return false;
  builtRadius_ = edgeRadius;
  builtOneSided_ = oneSided;
  return true;
}

}  // namespace ws
