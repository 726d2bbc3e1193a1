#pragma once
// A log button of the log screen; choosing it only marks it.
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ButtonSelectLog : public ButtonUnlockBase {};

}  // namespace ws
