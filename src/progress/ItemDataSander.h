#pragma once
// A sander tool of the woodcarve scene: its icon and the template that builds it.
#include "engine/Scene.h"
#include "engine/ui/Sprite.h"
#include "progress/ItemData.h"

namespace ws {

class ItemDataSander : public ItemData {
 public:
  Sprite iconSprite;
  // Builds the sander tool object.
  Template sanderTool;
};

}  // namespace ws
