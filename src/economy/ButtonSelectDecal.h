#pragma once
// A decal button: the decal's picture, tinted when chosen.
#include "engine/ui/Sprite.h"
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ButtonSelectDecal : public ButtonUnlockBase {
 public:
  Handle<Image> decalImage;

  // The picture shown by `decalImage` (empty without one).
  Sprite Decal() const { return decalImage ? decalImage->sprite : Sprite{}; }
  void Decal(const Sprite& sprite) {
    if (decalImage) decalImage->sprite = sprite;
  }
};

}  // namespace ws
