#pragma once
// The game's audio mixer asset: sets the music and effect channels from a
// 0..1 volume, mapped linearly onto -80..0 dB.
namespace ws {

class AudioMixer;

class MasterAudio {
 public:
  // The mixer with "MusicVolume" and "EffectVolume" (the audio system's);
  // nullptr makes the setters do nothing.
  AudioMixer* audioMixer = nullptr;

  // volume 1 = 0 dB, 0 = -80 dB, above 1 counts as 1, below 0 is silent.
  void SetMusicVolume(float volume);
  void SetEffectVolume(float volume);

  // The dB level of a 0..1 volume, by the rule above.
  static float VolumeToDb(float volume);
};

}  // namespace ws
