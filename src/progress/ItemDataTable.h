#pragma once
// A workshop table skin: its icon and its top picture placed by offset and scale.
#include <memory>

#include "engine/Math.h"
#include "engine/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "progress/ItemData.h"

namespace ws {

class ItemDataTable : public ItemData {
 public:
  Sprite iconSprite;
  std::shared_ptr<Texture2D> texture;
  Vector2 offset{0, 0};
  Vector2 scale{1, 1};
};

}  // namespace ws
