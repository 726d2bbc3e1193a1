#pragma once
// The base of every catalogue item: its id, how it is unlocked and the
// number that goes with the unlock (price, level or day of play).
#include <cstdint>
#include <string>

#include "progress/UnlockCurrency.h"

namespace ws {

class ItemData {
 public:
  virtual ~ItemData() = default;

  // The item's own name in the catalogue.
  std::string id;
  UnlockCurrency currencyType = UnlockCurrency::None;
  // Coins for Cash, the level for Level, the day of play for Day; unused otherwise.
  int32_t amount = 0;

  // The item's id (for chisels the same as their template's id in the shipped data).
  const std::string& GetId() const { return id; }
};

}  // namespace ws
