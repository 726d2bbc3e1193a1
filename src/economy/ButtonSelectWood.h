#pragma once
// A wood-board button of the wood-board screen; choosing it only marks it.
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ButtonSelectWood : public ButtonUnlockBase {};

}  // namespace ws
