#pragma once
// A polyline collider: hollow, solid from both sides (or one), no inside. A
// polyline whose last point repeats the first is a closed loop.
#include <span>
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace ws {

class EdgeCollider2D : public Collider2D {
 public:
  // Thickness around the line in world units (0: the thinnest skin).
  float edgeRadius = 0;
  // Solid only on the right of each segment (below a line drawn left to right), for a
  // surface met from one side alone: half the shapes to build and for the physics to pair.
  bool oneSided = false;
  // The shapes may pass over points lying within this distance (local units) of the
  // line between their neighbours; points() keeps every one. 0: every point.
  float shapeTolerance = 0;

  // Replaces the points (local space) and rebuilds at once, only the segments
  // that changed. Fewer than two usable points give no shape. Points closer
  // than 0.005 are merged.
  void SetPoints(std::span<const Vector2> points);
  std::span<const Vector2> points() const { return points_; }
  int pointCount() const { return static_cast<int>(points_.size()); }
  int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }

 protected:
  void BuildShapes(ShapeBuilder& builder) const override;
  bool ShapeFieldsChanged() override;
  bool UpdateShapes(ShapeBuilder& builder) override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
  // The points the shapes follow: points_, or those of them shapeTolerance keeps.
  std::span<const Vector2> ShapePoints() const;
  float builtRadius_ = 0;
  float builtTolerance_ = 0;
  mutable std::vector<Vector2> kept_;
  bool builtOneSided_ = false;
  // The welded points the shapes were last built from (body space): what a change is
  // compared against. A cache of the build, hence written by the const BuildShapes.
  mutable std::vector<Vector2> builtPoints_;
};

}  // namespace ws
