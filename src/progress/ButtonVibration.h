#pragma once
// The vibration on/off button of the menu. Toggle() is bound to its click;
// it flips OptionSetting::vibrateEnabled, which is stored by the next save
// sequence, not at once: the stored value may lag behind what is in force.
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

  // Shows the switch in force (OptionSetting::vibrateEnabled) as the button
  // appears, and again whenever another control flips it.
  void OnEnable() override;
  void LateUpdate() override;
  // Flips the vibration setting and shows the matching sprite.
  void Toggle();

 private:
  void Show(const std::string& sprite);
  const std::string& SpriteInForce() const;
};

}  // namespace ws
