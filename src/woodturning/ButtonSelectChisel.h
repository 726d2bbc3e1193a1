#pragma once
// A chisel button of the cut step; its scene object is named after the
// chisel's item id. Tinted when chosen.
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ButtonSelectChisel : public ButtonUnlockBase {
 public:
  Color deselectedColor{1, 1, 1, 1};
  Color selectedColor{1, 1, 1, 1};

  void SetSelected(bool flag) override {
    isSelected = flag;
    if (image) image->color = flag ? selectedColor : deselectedColor;
  }
};

}  // namespace ws
