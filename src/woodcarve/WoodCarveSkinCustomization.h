#pragma once
// The woodcarve scene's skins: the board's wood (always the catalogue's
// "wood_board_2", whatever the player chose elsewhere) on the bark, surface
// and edge materials, and the router of "lathe_0". An item missing from the
// catalogue leaves its part of the scene as it is.
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class Material;
class WoodCarveCutStep;

class WoodCarveSkinCustomization : public Component {
 public:
  static constexpr const char* kWoodBoardId = "wood_board_2";
  static constexpr const char* kLatheId = "lathe_0";

  std::shared_ptr<Material> woodBarkMaterial;
  std::shared_ptr<Material> woodSurfaceMaterial;
  std::shared_ptr<Material> woodEdgeMaterial;
  Handle<WoodCarveCutStep> cutStep;

  void UpdateSkin();
};

}  // namespace ws
