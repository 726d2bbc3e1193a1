#pragma once
// A log skin of the lathe: its icon, the turned surface and the peel particles' surface.
#include <memory>

#include "engine/Material.h"
#include "engine/ui/Sprite.h"
#include "progress/ItemData.h"

namespace ws {

class ItemDataLog : public ItemData {
 public:
  Sprite icon;
  std::shared_ptr<Material> mainMaterial;
  std::shared_ptr<Material> peerMaterial;
};

}  // namespace ws
