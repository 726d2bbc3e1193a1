#pragma once
// One woodturning offer of the menu: the target, its reward, and which entry
// of its list it is (the common slot 0..2, or the special target's number).
#include <memory>

#include "level/LevelInput.h"

namespace ws {

struct OfferData {
  int reward = 0;
  int index = 0;
  std::shared_ptr<const LevelInput> pattern;
};

}  // namespace ws
