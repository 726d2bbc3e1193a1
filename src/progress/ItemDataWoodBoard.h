#pragma once
// A wood board of the board modes: its icon and its bark and wood pictures.
#include <memory>

#include "engine/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "progress/ItemData.h"

namespace ws {

class ItemDataWoodBoard : public ItemData {
 public:
  Sprite iconSprite;
  std::shared_ptr<Texture2D> barkTexture;
  std::shared_ptr<Texture2D> barkNormalMap;
  std::shared_ptr<Texture2D> woodTexture;
  std::shared_ptr<Texture2D> woodNormalMap;
};

}  // namespace ws
