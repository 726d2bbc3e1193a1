/*
 * Copies the three option flags between memory and the stored settings, where a missing value
 * reads as on; Save leaves the flush to its caller, while SaveNow does it at once.
 */
#include "progress/OptionSetting.h"

#include "engine/StoredSettings.h"

namespace ws {

void OptionSetting::Initialize() {
  StoredSettings& s = StoredSettings::Current();
  musicEnabled = s.GetInt(kMusicKey, 1) == 1;
  soundEnabled = s.GetInt(kSoundKey, 1) == 1;
  vibrateEnabled = s.GetInt(kVibrateKey, 1) == 1;
}

void OptionSetting::Save() {
  StoredSettings& s = StoredSettings::Current();
  s.SetInt(kMusicKey, musicEnabled ? 1 : 0);
  s.SetInt(kSoundKey, soundEnabled ? 1 : 0);
  s.SetInt(kVibrateKey, vibrateEnabled ? 1 : 0);
}

void OptionSetting::SaveNow() {
  Save();
  StoredSettings::Current().Save();
}

}  // namespace ws
