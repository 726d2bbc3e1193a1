#pragma once
// An ordered list of target templates; the game flow picks one per level.
#include <memory>
#include <string_view>
#include <vector>

#include "woodturning/PatternTemplate.h"

namespace ws {

class PatternCollection {
 public:
  std::vector<std::shared_ptr<const PatternTemplate>> patternContructors;

  // The template for a level counted from 1: index max(level - 1, 0) modulo the count; empty when there is none.
  std::shared_ptr<const PatternTemplate> GetPatternTemplate(int level) const;
  // The template at `index` modulo the count (negative indices wrap too); empty when there is none.
  std::shared_ptr<const PatternTemplate> GetPatternTemplateAtIndex(int index) const;
  // The first template whose id is `id`, or empty.
  std::shared_ptr<const PatternTemplate> GetPatternTemplate(std::string_view id) const;
  int GetCount() const { return static_cast<int>(patternContructors.size()); }
};

}  // namespace ws
