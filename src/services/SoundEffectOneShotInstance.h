#pragma once
// The shared effects player: plays named clips once on one audio source.
// The instance that woke last is `current`; AudioUtils plays through it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ProcessValues.h"

namespace ws {

class AudioClip;
class AudioSource;

class SoundEffectOneShotInstance : public Component {
 public:
  // The effect sounds, looked up by their names.
  std::vector<std::shared_ptr<AudioClip>> clips;
  // The source the effects play on (usually routed to the effect channel).
  Handle<AudioSource> audioSource;
  // Name -> clip, built from `clips` when the component wakes.
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clipPool;

  // The instance that woke last; empty once it is destroyed.
  static inline Handle<SoundEffectOneShotInstance> current;
  static inline ProcessValue currentReset_{current};

  // Becomes `current` and builds `clipPool`; a repeated name keeps the first clip.
  void Awake() override;

  // Plays the clip named `key` once at that volume (0..1) and pitch (1 = as
  // recorded); an unknown name plays nothing.
  void PlayAudioClip(std::string_view key, float volume, float pitch);
  // Plays `clip` once at volume 1 and pitch 1.
  void PlayAudioClip(const std::shared_ptr<AudioClip>& clip);

  // Builds `clipPool` from `clips` (Awake does this).
  void BuildClipPool();
};

}  // namespace ws
