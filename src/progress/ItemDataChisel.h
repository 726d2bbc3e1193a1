#pragma once
// A chisel of the cut step: its icon and its template. The template's id is what GetChisel matches.
#include "engine/ui/Sprite.h"
#include "progress/ChiselTemplate.h"
#include "progress/ItemData.h"

namespace ws {

class ItemDataChisel : public ItemData {
 public:
  Sprite iconSprite;
  ChiselTemplate chisel;
};

}  // namespace ws
