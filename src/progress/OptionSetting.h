#pragma once
// The player's on/off settings and the tools' fixed vibration timings.
// The flags are stored as 1 (on) or 0 (off) under "sound", "music" and
// "vibrate"; any other stored number reads as off.
#include <cstdint>

#include "engine/ProcessValues.h"

namespace ws {

class OptionSetting {
 public:
  static inline bool soundEnabled = true;
  static inline ProcessValue soundEnabledReset_{soundEnabled};
  static inline bool musicEnabled = true;
  static inline ProcessValue musicEnabledReset_{musicEnabled};
  static inline bool vibrateEnabled = true;
  static inline ProcessValue vibrateEnabledReset_{vibrateEnabled};

  // Pulse length (ms) and least time between pulses (s) while sanding.
  static constexpr int64_t spongeVibrationMiliseconds = 25;
  static constexpr float spongeVibrationInterval = 0.035f;
  // The same while a chisel or the laser cuts.
  static constexpr int64_t turningNormalVibrationMiliseconds = 15;
  static constexpr float turningNormalVibrationInterval = 0.035f;
  // The same while spraying.
  static constexpr int64_t sprayVibrationMiliseconds = 10;
  static constexpr float sprayVibrationInterval = 0.035f;

  static constexpr const char* kSoundKey = "sound";
  static constexpr const char* kMusicKey = "music";
  static constexpr const char* kVibrateKey = "vibrate";

  // Reads the three flags from StoredSettings::Current() (absent = on).
  static void Initialize();
  // Writes the three flags; does not flush (the save sequence does).
  static void Save();
  // Writes the three flags and flushes (one transaction): a switch is kept the moment the
  // player flips it.
  static void SaveNow();
};

}  // namespace ws
