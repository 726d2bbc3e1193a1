#pragma once
// A tileable pattern for the pattern step.
#include <memory>

#include "engine/Math.h"
#include "engine/Texture2D.h"
#include "progress/ItemData.h"

namespace ws {

class ItemDataPattern : public ItemData {
 public:
  std::shared_ptr<Texture2D> texture;
  // Tiling of the texture over the piece.
  Vector2 scale{1, 1};
};

}  // namespace ws
