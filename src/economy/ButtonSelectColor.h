#pragma once
// A paint button: a swatch of one colour or of a gradient, tinted when chosen.
#include <memory>

#include "engine/Gradient.h"
#include "engine/Texture2D.h"
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ButtonSelectColor : public ButtonUnlockBase {
 public:
  Handle<Image> gradientImage;

  // Fills the swatch with one colour.
  void SetColor(Color rgba);
  // Fills the swatch with `gradient`, left to right.
  void SetGradient(const Gradient& gradient);

 private:
  std::shared_ptr<Texture2D> strip_;
};

}  // namespace ws
