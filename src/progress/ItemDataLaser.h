#pragma once
// A laser tool of the woodlaser mode: its icon and the template that builds it.
#include "engine/Scene.h"
#include "engine/ui/Sprite.h"
#include "progress/ItemData.h"

namespace ws {

class ItemDataLaser : public ItemData {
 public:
  Sprite iconSprite;
  // Builds the laser tool object.
  Template laserController;
};

}  // namespace ws
