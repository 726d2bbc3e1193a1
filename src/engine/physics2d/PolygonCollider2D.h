#pragma once
// A solid collider of one or more closed paths (either winding, concave
// allowed; split into convex pieces). Paths must not cross themselves.
#include <span>
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace ws {

class PolygonCollider2D : public Collider2D {
 public:
  // Number of paths; raising it adds empty paths, lowering drops the last ones
  // (noticed at the next step, or at once through SetPath/Rebuild).
  int pathCount = 0;

  // Replaces path `index` (local space), growing pathCount if needed; rebuilds at once.
  void SetPath(int index, std::span<const Vector2> points);
  // Path `index`, empty when out of range.
  std::span<const Vector2> GetPath(int index) const;
  // Path 0.
  std::span<const Vector2> points() const { return GetPath(0); }
  void SetPoints(std::span<const Vector2> points);
  int totalPointCount() const;

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;
  bool ShapeFieldsChanged() override;

 private:
  void FitPathCount();
  std::vector<std::vector<Vector2>> paths_;
};

}  // namespace ws
