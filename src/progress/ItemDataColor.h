#pragma once
// One paint colour.
#include "engine/Math.h"
#include "progress/ItemData.h"

namespace ws {

class ItemDataColor : public ItemData {
 public:
  Color color{1, 1, 1, 1};
};

}  // namespace ws
