#pragma once
// A paint gradient for the spray colour buttons.
#include "engine/Gradient.h"
#include "progress/ItemData.h"

namespace ws {

class ItemDataColorGradient : public ItemData {
 public:
  Gradient gradient;
};

}  // namespace ws
