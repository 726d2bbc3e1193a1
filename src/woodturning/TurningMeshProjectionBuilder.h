#pragma once
// The piece's flat silhouette seen from above: the profile mirrored across the axis.
#include <memory>
#include <span>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace ws {

class WoodShapeController;

class TurningMeshProjectionBuilder : public Component {
 public:
  // The profile drawn; set in the scene.
  Handle<WoodShapeController> controller;
  // Created when the component starts, shared with the mesh filter.
  std::shared_ptr<Mesh> mesh;

  void Start() override;
  void OnDestroy() override;
  // Rebuilds the silhouette from the profile's edge.
  void UpdateMesh();

  // Fills `mesh` with the strip between `edge` and its mirror image, `origin` subtracted:
  // 2K vertices, 6(K - 1) indices, positions and triangles only; empty below 2 points.
  static void BuildSilhouette(Mesh& mesh, std::span<const Vector2> edge, Vector2 origin);

 private:
  Event<>::Id subscription_ = 0;
};

}  // namespace ws
