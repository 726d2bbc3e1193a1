#pragma once
// The vibration on/off button of the settings panel. Toggle() is bound to
// its click; it flips OptionSetting::vibrateEnabled, which is stored by the
// next save sequence, not at once.
#include <functional>
#include <string>

#include "engine/Component.h"

namespace ws {

class ButtonVibration : public Component {
 public:
  // Sprite names of the two looks (from the scene).
  std::string spriteOn;
  std::string spriteOff;
  // The sprite the button's picture shows now.
  std::string image;
  // Called with the sprite name whenever `image` changes; binds the picture.
  std::function<void(const std::string&)> onImageChanged;

  // Shows the stored setting ("vibrate", default on) as the button appears.
  void OnEnable() override;
  // Flips the vibration setting and shows the matching sprite.
  void Toggle();

 private:
  void Show(const std::string& sprite);
};

}  // namespace ws
