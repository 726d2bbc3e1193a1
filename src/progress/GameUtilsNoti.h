#pragma once
// The short notice shown to the player ("NOT ENOUGH COINS").
#include <string>

namespace ws::GameUtils {

// Shows `message` in the notification banner when the scene has one;
// otherwise does nothing.
void ShowNoti(const std::string& message);

}  // namespace ws::GameUtils
