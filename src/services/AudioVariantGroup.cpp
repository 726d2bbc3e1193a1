/*
 * Picks a clip by wrapped index or at random, both ending in Play.
 */
#include "services/AudioVariantGroup.h"

#include "engine/Random.h"
#include "engine/audio/AudioSource.h"

namespace ws {

void AudioVariantGroup::Play(int index) {
  const int n = static_cast<int>(audioClips.size());
  if (n == 0 || !audioSource) return;
  // With 3 clips, index -1 leaves remainder -1, and adding 3 gives 2, the last clip.
  const int i = ((index % n) + n) % n;
  audioSource->clip = audioClips[static_cast<size_t>(i)];
  audioSource->Play();
}

void AudioVariantGroup::PlayRandom() {
  if (audioClips.empty()) return;
  Play(Random::Range(0, static_cast<int>(audioClips.size())));
}

}  // namespace ws
