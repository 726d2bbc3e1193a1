/*
 * Turns the `clips` list into a name lookup on waking and plays from it on one audio source. A
 * clip added to the list later can't be found by name until BuildClipPool runs again.
 */
#include "services/SoundEffectOneShotInstance.h"

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace ws {

void SoundEffectOneShotInstance::Awake() {
  current = Handle<SoundEffectOneShotInstance>(this);
  BuildClipPool();
}

void SoundEffectOneShotInstance::BuildClipPool() {
  clipPool.clear();
  for (const auto& clip : clips) {
    if (!clip) continue;
    if (!clipPool.emplace(clip->name, clip).second)
      log::error("sound effects: clip name '{}' appears twice; the first is kept", clip->name);
  }
}

void SoundEffectOneShotInstance::PlayAudioClip(std::string_view key, float volume, float pitch) {
  auto it = clipPool.find(key);
  if (it == clipPool.end() || !audioSource) return;
  audioSource->pitch = pitch;
  audioSource->PlayOneShot(it->second, volume);
}

void SoundEffectOneShotInstance::PlayAudioClip(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || !audioSource) return;
  // Pitch stays on the source between calls, so one set by a keyed call must be put back.
  audioSource->pitch = 1;
  audioSource->PlayOneShot(clip, 1);
}

}  // namespace ws
