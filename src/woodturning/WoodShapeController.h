#pragma once
// The turned log's shape, held as a half cross-section in the plane of the
// turning axis (x along the axis). Twice: as an integer polygon, the material
// the chisels cut (y = -radius, scale 1e6), and as a smoothed float polyline,
// the edge (y = radius), from which the mesh, the 2D collider and a saved piece
// are made. Material a cut separates from the main piece flies off as a chip.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "geometry/IntPolygon.h"
#include "geometry/PolygonClipper.h"

namespace ws {

class EdgeCollider2D;
class RenderTexture;

class WoodShapeController : public Component {
 public:
  // Length of the fresh log along the axis.
  float width = 1;
  // Radius of the fresh log.
  float height = 1;
  // Segments around the axis in the turned meshes.
  int circumferenceSegmentCount = 50;
  // The profile closed down to the axis (on its own object); scoring reads its points.
  Handle<EdgeCollider2D> edgeCollider2D;
  // The material region, or none before the first reset.
  std::optional<IntPolygon> polygon;
  // Raised after every change of the edge.
  Event<> ShapeUpdateEvent;
  // Raised when a cut leaves no material, at the end of the frame of that cut.
  Callback<> ClearEvent;
  bool isClear = false;

  float Width() const { return width; }
  float Height() const { return height; }
  int CircumferenceSegmentCount() const { return circumferenceSegmentCount; }
  // The smoothed profile without its two axis points, y = radius; the list itself, valid
  // as long as the controller.
  const std::vector<Vector2>& Edge() const { return edge_; }
  // Replaces the edge by `points` (the polygon is kept), rebuilds the collider, raises ShapeUpdateEvent.
  void SetEdge(std::span<const Vector2> points);

  // Makes the fresh log: a width x height rectangle hanging below the axis at the local position.
  void InitOrResetState();
  // Removes `clipPolygon` (the chisel's swept polygon) from the material. The piece with the
  // widest span along the axis stays; every other piece flies off as a chip. Raises
  // ShapeUpdateEvent, and ClearEvent (after this frame's updates) when nothing is left. Does
  // nothing before the first reset, and keeps the profile when the clipper fails.
  void Clip(const IntPolygon& clipPolygon);
  // Replaces the material by `profile`, a ring from the axis down and round to the axis
  // (the shape a finished cut leaves; a target's outline), then as after a cut: edge,
  // collider, ShapeUpdateEvent. A ring with no axis edge is refused with a log line.
  void SetPolygon(const IntPolygon& profile);
  // Rebuilds the edge (and collider) from the stored polygon; raises ShapeUpdateEvent.
  void ReverseSimplify();
  // True when the edge has fewer than 2 points.
  bool IsClear() const { return edge_.size() < 2; }

  // The texture bound as "_PaintTex" on the log renderer's material; nullptr when there is none.
  RenderTexture* GetPaintTexture() const;
  // The log skin of a kept piece: for the catalogue log wearing the renderer's material
  // ("log_pine") its id without "log_" ("pine"); for a material no log wears, its name in
  // lower case. Empty without a material.
  std::string GetSkinId() const;

  // A chip flying off the lathe: a turned mesh of `chipPolygon` (axis-first ring), spun and
  // pushed along the axis by `direction` (+1 or -1), removed after 7.5 s.
  Routine CreateDetachedObject(IntPolygon chipPolygon, int direction);

  // Rounds the corners of a simplified open polyline into `out` (cleared first): each interior
  // corner becomes its entry point, two quadratic Bezier points and, on long segments, its exit point.
  static void SmoothPoints(std::span<const Vector2> points, std::vector<Vector2>& out);

  // Raises the clear notice of a cut made this frame.
  void LateUpdate() override;

 private:
  void ExtractEdge();
  void BuildCollider();
  void LaunchChip(const IntPolygon& chip, int direction);

  std::vector<Vector2> edge_;
  // Scratch reused by every cut.
  PolygonClipper clipper_;
  IntPolygons solution_;
  std::vector<Vector2> points_;
  std::vector<Vector2> smoothed_;
  std::vector<Vector2> colliderPoints_;
  std::vector<size_t> chipRings_;
  bool clearPending_ = false;
};

}  // namespace ws
