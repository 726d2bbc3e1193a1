#pragma once
// How a catalogue item is unlocked. The numbers are the ones stored in the
// catalogue data; never renumber them.
#include <cstdint>
#include <optional>

namespace ws {

enum class UnlockCurrency : int32_t {
  None = 0,
  Cash = 3824,
  Ads = 4893,
  Day = 5843,
  Level = 6842,
};

// The kind stored as `value`, or nullopt for a number that is no kind.
inline std::optional<UnlockCurrency> UnlockCurrencyFromStored(int64_t value) {
  switch (value) {
    case 0: return UnlockCurrency::None;
    case 3824: return UnlockCurrency::Cash;
    case 4893: return UnlockCurrency::Ads;
    case 5843: return UnlockCurrency::Day;
    case 6842: return UnlockCurrency::Level;
    default: return std::nullopt;
  }
}

// "None", "Cash", "Ads", "Day", "Level".
inline const char* UnlockCurrencyName(UnlockCurrency c) {
  switch (c) {
    case UnlockCurrency::None: return "None";
    case UnlockCurrency::Cash: return "Cash";
    case UnlockCurrency::Ads: return "Ads";
    case UnlockCurrency::Day: return "Day";
    case UnlockCurrency::Level: return "Level";
  }
  return "?";
}

}  // namespace ws
