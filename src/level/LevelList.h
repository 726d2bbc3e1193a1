#pragma once
// An ordered list of level inputs that repeats past its end: the offer pools,
// a board mode's levels.
#include <memory>
#include <vector>

#include "level/LevelInput.h"

namespace ws {

struct LevelList {
  std::vector<std::shared_ptr<const LevelInput>> entries;

  // The entry at `index` modulo the count (negative indices wrap too); empty when there is none.
  std::shared_ptr<const LevelInput> AtIndex(int index) const;
  int Count() const { return static_cast<int>(entries.size()); }
};

}  // namespace ws
