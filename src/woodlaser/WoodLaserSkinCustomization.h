#pragma once
// Applies the player's chosen items to the woodlaser scene: the wood board's
// picture on the board, the laser in the cut step, the chosen paint on the can.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Gradient.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace ws {

class Material;
class SprayPainterController;

class WoodLaserSkinCustomization : public Component {
 public:
  std::shared_ptr<Material> woodSurfaceMaterial;
  std::shared_ptr<Material> woodEdgeMaterial;
  // The cut step's SpawnLaser (template, item id), set by the level scene.
  std::function<void(const Template&, const std::string&)> spawnLaser;
  Handle<SprayPainterController> sprayer;

  // The current wood board ("_MainTex", "_NormalTex" on the face and the
  // edge) and the current laser; a missing item leaves that part as it was.
  void UpdateSkin();
  void UpdateColor(const Color& color);
  void UpdateGradient(const Gradient& gradient);
};

}  // namespace ws
