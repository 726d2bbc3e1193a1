/*
 * Looks up a level input by an index that wraps both ways.
 */
#include "level/LevelList.h"

namespace ws {

std::shared_ptr<const LevelInput> LevelList::AtIndex(int index) const {
  const int n = Count();
  if (n == 0) return nullptr;
  // With 5 entries, -1 % 5 is -1, and adding 5 gives 4, the last.
  return entries[static_cast<size_t>(((index % n) + n) % n)];
}

}  // namespace ws
