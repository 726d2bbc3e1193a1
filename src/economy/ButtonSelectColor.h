#pragma once
// A paint button: a swatch of one colour or of a gradient, tinted when chosen.
#include <memory>

#include "engine/Gradient.h"
#include "engine/Texture2D.h"
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ButtonSelectColor : public ButtonUnlockBase {
 public:
  Color deselectedColor{1, 1, 1, 1};
  Color selectedColor{1, 1, 1, 1};
  Handle<Image> gradientImage;

  void SetSelected(bool flag) override;
  // Fills the swatch with one colour.
  void SetColor(Color rgba);
  // Fills the swatch with `gradient`, left to right.
  void SetGradient(const Gradient& gradient);

 private:
  std::shared_ptr<Texture2D> strip_;
};

}  // namespace ws
