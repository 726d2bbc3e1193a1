/*
 * Keeps a flat, mirrored mesh of the profile in step with its shape. Start creates the mesh and
 * subscribes to ShapeUpdateEvent; each event refills that same mesh through BuildSilhouette, until
 * OnDestroy unsubscribes.
 */
#include "woodturning/TurningMeshProjectionBuilder.h"

#include "engine/Renderer.h"
#include "woodturning/WoodShapeController.h"

namespace ws {

void TurningMeshProjectionBuilder::Start() {
  mesh = std::make_shared<Mesh>();
  if (auto* filter = GetComponent<MeshFilter>()) filter->mesh = mesh;
  // The callback holds `this`, so OnDestroy has to remove it. Start builds nothing itself: the
  // mesh stays empty until UpdateMesh first runs.
  if (controller) subscription_ = controller->ShapeUpdateEvent.Add([this] { UpdateMesh(); });
}

void TurningMeshProjectionBuilder::OnDestroy() {
  if (controller && subscription_ != 0) controller->ShapeUpdateEvent.Remove(subscription_);
  subscription_ = 0;
}

void TurningMeshProjectionBuilder::UpdateMesh() {
  if (!controller || !mesh) return;
  const Vector3 lp = controller->transform().localPosition;
  BuildSilhouette(*mesh, controller->Edge(), Vector2(lp.x, lp.y));
}

void TurningMeshProjectionBuilder::BuildSilhouette(Mesh& mesh, std::span<const Vector2> edge, Vector2 origin) {
  mesh.Clear();
  const size_t K = edge.size();
  if (K < 2) return;
  mesh.vertices.resize(2 * K);
  mesh.triangles.resize(6 * (K - 1));
  size_t t = 0;
  for (size_t i = 0; i < K; ++i) {
    const Vector2 p = edge[i] - origin;
    mesh.vertices[2 * i] = Vector3(p.x, p.y, 0.0f);
    mesh.vertices[2 * i + 1] = Vector3(p.x, -p.y, 0.0f);
    if (i >= 1) {
      // Each point owns a vertex pair, so i = 1 joins pairs 0, 1 and 2, 3.
      const int v = static_cast<int>(2 * i);
      for (int index : {v - 2, v, v - 1, v - 1, v, v + 1}) mesh.triangles[t++] = index;
    }
  }
  mesh.RecalculateBounds();
  mesh.MarkChanged();
}

}  // namespace ws
