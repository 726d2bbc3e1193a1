#pragma once
// A decal button: the decal's picture, tinted when chosen.
#include "engine/ui/Sprite.h"
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ButtonSelectDecal : public ButtonUnlockBase {
 public:
  Color deselectedColor{1, 1, 1, 1};
  Color selectedColor{1, 1, 1, 1};
  Handle<Image> decalImage;

  void SetSelected(bool flag) override {
    isSelected = flag;
    if (image) image->color = flag ? selectedColor : deselectedColor;
  }
  // The picture shown by `decalImage` (empty without one).
  Sprite Decal() const { return decalImage ? decalImage->sprite : Sprite{}; }
  void Decal(const Sprite& sprite) {
    if (decalImage) decalImage->sprite = sprite;
  }
};

}  // namespace ws
