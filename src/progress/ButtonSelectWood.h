#pragma once
// A wood-board button of the wood-board screen; choosing it only marks it.
#include "progress/ButtonUnlockBase.h"

namespace ws {

class ButtonSelectWood : public ButtonUnlockBase {};

}  // namespace ws
