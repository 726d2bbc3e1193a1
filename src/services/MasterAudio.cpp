/*
 * Converts a volume to decibels and writes it to the mixer's music or effect parameter.
 */
#include "services/MasterAudio.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"

namespace ws {

float MasterAudio::VolumeToDb(float volume) {
  if (volume < 0) return -80.0f;
  // Volume 0.5 gives 0.5 * 80 - 80 = -40 dB.
  return std::min(volume, 1.0f) * 80.0f - 80.0f;
}

void MasterAudio::SetMusicVolume(float volume) {
  if (audioMixer) audioMixer->SetFloat(AudioMixer::kMusicVolume, VolumeToDb(volume));
}

void MasterAudio::SetEffectVolume(float volume) {
  if (audioMixer) audioMixer->SetFloat(AudioMixer::kEffectVolume, VolumeToDb(volume));
}

}  // namespace ws
