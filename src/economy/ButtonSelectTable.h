#pragma once
// A table button of the table screen; choosing it only marks it.
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ButtonSelectTable : public ButtonUnlockBase {};

}  // namespace ws
