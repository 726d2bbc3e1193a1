/*
 * Picks target templates by level, index or id, with numbers past the end starting over from the
 * front.
 */
#include "woodturning/PatternCollection.h"

#include <algorithm>

namespace ws {

std::shared_ptr<const PatternTemplate> PatternCollection::GetPatternTemplate(int level) const {
  return GetPatternTemplateAtIndex(std::max(level - 1, 0));
}

std::shared_ptr<const PatternTemplate> PatternCollection::GetPatternTemplateAtIndex(int index) const {
  const int n = GetCount();
  if (n == 0) return nullptr;
  // The remainder of a negative number is negative in C++, hence the added n: with 5 entries, -1
  // becomes 4.
  const int i = ((index % n) + n) % n;
  return patternContructors[static_cast<size_t>(i)];
}

std::shared_ptr<const PatternTemplate> PatternCollection::GetPatternTemplate(std::string_view id) const {
  for (const auto& t : patternContructors)
    if (t && t->id == id) return t;
  return nullptr;
}

}  // namespace ws
