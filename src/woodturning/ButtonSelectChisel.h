#pragma once
// A chisel button of the cut step; its scene object is named after the
// chisel's item id. Tinted when chosen, as every item button.
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ButtonSelectChisel : public ButtonUnlockBase {};

}  // namespace ws
