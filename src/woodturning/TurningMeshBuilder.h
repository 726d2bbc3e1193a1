#pragma once
// The log's visible surface: a surface of revolution around x built from the
// profile edge. The turned surface maps onto the lower 80 % of the texture, the
// two end faces onto small discs in its upper corners; uv channel 1 carries each
// vertex's radius relative to the fresh log's.
#include <memory>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace ws {

class WoodShapeController;

class TurningMeshBuilder : public Component {
 public:
  Handle<WoodShapeController> controller;
  std::shared_ptr<Mesh> mesh;
  float width = 1;
  float height = 1;
  int circumferenceSegmentCount = 50;

  // Binds to the profile on this object, creates the mesh (shared with the mesh filter)
  // and rebuilds it on every ShapeUpdateEvent. Call once, before the first profile change.
  void Initiate();
  // Brings the mesh to the profile's current edge: only the rings whose points (or
  // neighbours, which set their normals) changed are written again; the rest move with
  // their index. The same result as BuildMesh, which it falls back to.
  void UpdateMesh();
  void OnDestroy() override;

  // Refills `mesh` from `edge` (x along the axis, y the radius), `basePos` subtracted from
  // every point: K(n + 1) + 2(n + 2) vertices, 6nK indices; empty for fewer than 2 points.
  // Reuses the mesh's buffers, so a rebuild of the same size allocates nothing.
  static void BuildMesh(Mesh& mesh, std::span<const Vector2> edge, Vector2 basePos, float width, float height,
                        int circumferenceSegmentCount);

 private:
  // False when the mesh is not the one built from `built_` with today's fields.
  bool UpdateChangedRings(std::span<const Vector2> edge, Vector2 basePos);

  Event<>::Id subscription_ = 0;
  // What the mesh was last built from, and the mesh version that build left.
  std::vector<Vector2> built_;
  Vector2 builtBase_{0};
  float builtWidth_ = 0, builtHeight_ = 0;
  int builtSegments_ = 0;
  uint64_t builtVersion_ = 0;
};

}  // namespace ws
