#pragma once
// A set of interchangeable clips played on one source (the music tracks).
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class AudioClip;
class AudioSource;

class AudioVariantGroup : public Component {
 public:
  std::vector<std::shared_ptr<AudioClip>> audioClips;
  Handle<AudioSource> audioSource;

  // Puts clip `index` (modulo the count, negative indices wrap too) on the
  // source and plays it; nothing without clips or source.
  void Play(int index);
  // Puts a uniformly drawn clip on the source and plays it.
  void PlayRandom();
};

}  // namespace ws
