#pragma once
// A board mode's levels in the order they are played; the list repeats once
// the player has been through it.
#include <memory>

#include "level/LevelList.h"

namespace ws {

struct LevelCollection {
  LevelList levelTemplates;

  // The entry at `index` modulo the list's length; empty when the list is.
  std::shared_ptr<const LevelInput> GetLevelAtIndex(int index) const { return levelTemplates.AtIndex(index); }
  int Count() const { return levelTemplates.Count(); }
};

}  // namespace ws
