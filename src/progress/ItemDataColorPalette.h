#pragma once
// A named set of paint colours.
#include <vector>

#include "engine/Math.h"
#include "progress/ItemData.h"

namespace ws {

class ItemDataColorPalette : public ItemData {
 public:
  std::vector<Color> colors;
};

}  // namespace ws
