#pragma once
// The mesh a particle system is drawn with: one world-space mesh on the
// drawing object, in a transparent particle material, emptied and refilled
// every frame with its arrays' room kept.
#include <memory>

#include "engine/Material.h"
#include "engine/Mesh.h"

namespace ws {

class SceneObject;

class ParticleMesh {
 public:
  // Gives `object` the mesh and a renderer with `material`, or, when there is
  // none, a new "Woodshop/Particle" material called `name`. Returns the material.
  std::shared_ptr<Material> Attach(SceneObject& object, const char* name, std::shared_ptr<Material> material = nullptr);
  // This frame's mesh, emptied (nullptr before Attach).
  Mesh* Begin();
  // Publishes what was added since Begin.
  void End();

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace ws
