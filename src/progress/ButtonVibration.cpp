/*
 * Keeps the button's picture matched to the shared vibration setting: Toggle flips and saves it,
 * while LateUpdate compares sprite names, so a flip made elsewhere shows too and an unchanged one
 * notifies nobody.
 */
#include "progress/ButtonVibration.h"

#include "progress/OptionSetting.h"

namespace ws {

const std::string& ButtonVibration::SpriteInForce() const {
  return OptionSetting::vibrateEnabled ? spriteOn : spriteOff;
}

void ButtonVibration::OnEnable() { Show(SpriteInForce()); }

void ButtonVibration::LateUpdate() {
  if (image != SpriteInForce()) Show(SpriteInForce());
}

void ButtonVibration::Toggle() {
  OptionSetting::vibrateEnabled = !OptionSetting::vibrateEnabled;
  OptionSetting::SaveNow();
  Show(SpriteInForce());
}

void ButtonVibration::Show(const std::string& sprite) {
  image = sprite;
  if (onImageChanged) onImageChanged(image);
}

}  // namespace ws
