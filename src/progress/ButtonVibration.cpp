#include "progress/ButtonVibration.h"

#include "engine/StoredSettings.h"
#include "progress/OptionSetting.h"

namespace ws {

void ButtonVibration::OnEnable() {
  // The stored value, not the live flag: what the last save sequence kept.
  Show(StoredSettings::Current().GetInt(OptionSetting::kVibrateKey, 1) == 1 ? spriteOn : spriteOff);
}

void ButtonVibration::Toggle() {
  OptionSetting::vibrateEnabled = !OptionSetting::vibrateEnabled;
  OptionSetting::SaveNow();
  Show(OptionSetting::vibrateEnabled ? spriteOn : spriteOff);
}

void ButtonVibration::Show(const std::string& sprite) {
  image = sprite;
  if (onImageChanged) onImageChanged(image);
}

}  // namespace ws
