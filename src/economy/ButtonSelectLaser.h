#pragma once
// A laser button of the laser screen; choosing it only marks it.
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ButtonSelectLaser : public ButtonUnlockBase {};

}  // namespace ws
