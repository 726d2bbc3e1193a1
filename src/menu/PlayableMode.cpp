/*
 * Makes a mode's button name and locked notice from its settings.
 */
#include "menu/PlayableMode.h"

#include <cctype>

namespace ws {

std::string PlayableMode::ButtonName() const {
  std::string n = name;
  // toupper is undefined for negative values, hence the unsigned char cast.
  if (!n.empty()) n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
  return "button" + n;
}

std::string PlayableMode::LockedNotice() const {
  // The price wins when a day is set too.
  if (unlockPrice > 0) return "NOT ENOUGH COINS";
  if (unlockDay > 0) return "UNLOCKED ON DAY " + std::to_string(unlockDay);
  return {};
}

}  // namespace ws
