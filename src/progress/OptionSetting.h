#pragma once
// The player's on/off settings and the tools' fixed vibration timings.
// The flags are stored as 1 (on) or 0 (off) under "sound", "music" and
// "vibrate"; any other stored number reads as off.
#include <cstdint>

namespace ws {

class OptionSetting {
 public:
  inline static bool soundEnabled = true;
  inline static bool musicEnabled = true;
  inline static bool vibrateEnabled = true;

  // Pulse length (ms) and least time between pulses (s) while sanding.
  inline static int64_t spongeVibrationMiliseconds = 25;
  inline static float spongeVibrationInterval = 0.035f;
  // The same while a chisel or the laser cuts.
  inline static int64_t turningNormalVibrationMiliseconds = 15;
  inline static float turningNormalVibrationInterval = 0.035f;
  // The same while spraying.
  inline static int64_t sprayVibrationMiliseconds = 10;
  inline static float sprayVibrationInterval = 0.035f;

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
