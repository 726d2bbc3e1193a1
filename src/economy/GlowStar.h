#pragma once
// One star of the level-complete screen: dark until lit, then its picture
// fades in.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

namespace ws {

class GlowStar : public Component {
 public:
  // The lit picture; its alpha is the light.
  Handle<Image> image;
  bool isLightOn = false;

  // Fades the picture to full opacity over 0.35 s.
  void LightOn();
  // Transparent at once.
  void LightOff();
};

}  // namespace ws
