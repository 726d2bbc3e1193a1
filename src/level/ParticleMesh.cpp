/*
 * Keeps one mesh that is refilled with particle geometry and drawn by the object it is attached
 * to. Attach comes first; then each refill goes between Begin and End.
 */
#include "level/ParticleMesh.h"

#include "engine/Renderer.h"
#include "engine/SceneObject.h"

namespace ws {

std::shared_ptr<Material> ParticleMesh::Attach(SceneObject& object, const char* name,
                                               std::shared_ptr<Material> material) {
  mesh_ = std::make_shared<Mesh>();
  object.AddComponent<MeshFilter>().mesh = mesh_;
  if (!material) {
    material = std::make_shared<Material>("Woodshop/Particle");
    material->name = name;
  }
  // Applies to a material passed in as well, so anything else sharing it changes queue too.
  material->renderQueue = Material::kTransparentQueue;
  object.AddComponent<MeshRenderer>().SetMaterial(material);
  return material;
}

Mesh* ParticleMesh::Begin() {
  if (!mesh_) return nullptr;
  mesh_->vertices.clear();
  mesh_->colors.clear();
  mesh_->uv.clear();
  mesh_->triangles.clear();
  return mesh_.get();
}

void ParticleMesh::End() {
  if (!mesh_) return;
  // The bounds still describe the previous contents until this runs.
  mesh_->RecalculateBounds();
  mesh_->MarkChanged();
}

}  // namespace ws
