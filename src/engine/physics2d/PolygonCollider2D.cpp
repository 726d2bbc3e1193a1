/*
 * Keeps local-space paths and feeds them one by one to the shape builder. The public pathCount may
 * run ahead of the stored list until SetPath or ShapeFieldsChanged evens them out.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include <algorithm>

#include "engine/physics2d/ShapeBuilder.h"

namespace ws {

void PolygonCollider2D::FitPathCount() {
  pathCount = std::max(pathCount, 0);
  paths_.resize(static_cast<size_t>(pathCount));
}

void PolygonCollider2D::SetPath(int index, std::span<const Vector2> points) {
  assert(index >= 0 && "negative path index");
  if (index < 0) return;
  // Setting path 3 when pathCount is 1 makes it 4, leaving paths 1 and 2 empty.
  if (index >= pathCount) pathCount = index + 1;
  FitPathCount();
  paths_[static_cast<size_t>(index)].assign(points.begin(), points.end());
  Rebuild();
}

void PolygonCollider2D::SetPoints(std::span<const Vector2> points) { SetPath(0, points); }

std::span<const Vector2> PolygonCollider2D::GetPath(int index) const {
  if (index < 0 || index >= static_cast<int>(paths_.size())) return {};
  return paths_[static_cast<size_t>(index)];
}

int PolygonCollider2D::totalPointCount() const {
  int n = 0;
  for (const auto& p : paths_) n += static_cast<int>(p.size());
  return n;
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) const {
  for (const auto& path : paths_) builder.AddPath(path);
}

// Resizing here ends the mismatch, so a pathCount of -1 becomes 0 and is reported once, not on
// every call.
bool PolygonCollider2D::ShapeFieldsChanged() {
  if (pathCount == static_cast<int>(paths_.size())) return false;
  FitPathCount();
  return true;
}

}  // namespace ws
