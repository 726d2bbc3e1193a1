#include "engine/physics2d/EdgeCollider2D.h"

#include "engine/physics2d/ShapeBuilder.h"

#include <algorithm>

namespace ws {

void EdgeCollider2D::SetPoints(std::span<const Vector2> points) {
  points_.assign(points.begin(), points.end());
  RebuildChanged();
}

namespace {

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float l2 = glm::dot(ab, ab);
  const float t = l2 > 0 ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
  return glm::distance(p, a + t * ab);
}

// Points a shape passes over in one run at most: bounds the work of a long straight line.
constexpr size_t kLongestRun = 16;

}  // namespace

std::span<const Vector2> EdgeCollider2D::ShapePoints() const {
  if (shapeTolerance <= 0 || points_.size() < 3) return points_;
  // Walked from the start, each point passed over while the line from the last one kept to
  // the next holds every point between within the tolerance: a change the walk meets again
  // at a kept point leaves the rest as before, so a cut still replaces only its own segments.
  kept_.clear();
  kept_.push_back(points_.front());
  size_t anchor = 0;
  for (size_t i = 1; i + 1 < points_.size(); ++i) {
    bool pass = i - anchor < kLongestRun;
    for (size_t k = anchor + 1; pass && k <= i; ++k)
      pass = DistanceToSegment(points_[k], points_[anchor], points_[i + 1]) <= shapeTolerance;
    if (pass) continue;
    kept_.push_back(points_[i]);
    anchor = i;
  }
  kept_.push_back(points_.back());
  return kept_;
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) const {
  builder.AddPolyline(ShapePoints(), edgeRadius, oneSided, builtPoints_);
}

bool EdgeCollider2D::UpdateShapes(ShapeBuilder& builder) {
  return builder.UpdatePolyline(ShapePoints(), edgeRadius, oneSided, builtPoints_);
}

bool EdgeCollider2D::ShapeFieldsChanged() {
  if (builtRadius_ == edgeRadius && builtOneSided_ == oneSided && builtTolerance_ == shapeTolerance) return false;
  builtRadius_ = edgeRadius;
  builtOneSided_ = oneSided;
  builtTolerance_ = shapeTolerance;
  return true;
}

}  // namespace ws
