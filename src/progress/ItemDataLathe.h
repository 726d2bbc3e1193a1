#pragma once
// A lathe machine of the woodcarve scene: its icon and the template that builds it.
#include "engine/Scene.h"
#include "engine/ui/Sprite.h"
#include "progress/ItemData.h"

namespace ws {

class ItemDataLathe : public ItemData {
 public:
  Sprite iconSprite;
  // Builds the lathe machine object.
  Template latheMachine;
};

}  // namespace ws
