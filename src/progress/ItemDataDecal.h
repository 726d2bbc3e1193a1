#pragma once
// A decal picture (with transparency) for the decal step.
#include "engine/ui/Sprite.h"
#include "progress/ItemData.h"

namespace ws {

class ItemDataDecal : public ItemData {
 public:
  Sprite decalSprite;
};

}  // namespace ws
