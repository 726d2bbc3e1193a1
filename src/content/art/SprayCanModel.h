#pragma once
// The spray can of the spray step, built from simple solids: a steel can
// with a rolled rim, a wide label band that shows the chosen paint, a domed
// shoulder, a white cap and a nozzle. Its origin is the nozzle's tip and its
// +z the way it sprays; the body hangs below on a pivot that can swing.
#include <memory>

#include "engine/Material.h"
#include "engine/Scene.h"

namespace ws {

struct SprayCanParts {
  SceneObject* root = nullptr;
  // The swinging body (everything but the origin).
  SceneObject* bodyPivot = nullptr;
  // The label band's material; its "_MainTex" is the label texture.
  std::shared_ptr<Material> labelMaterial;
};

class SprayCanModel {
 public:
  // Builds the can under `parent`, named `name`.
  static SprayCanParts Build(Scene& scene, Transform* parent, const std::string& name);
};

}  // namespace ws
