#pragma once
// The game's sound: every clip synthesised at start-up, the effects player,
// the music group and the mixer the settings switch.
#include "content/sound/SoundLibrary.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/MasterAudio.h"

namespace ws {

class AudioVariantGroup;

class GameAudio : public Component {
 public:
  SoundLibrary library;
  MasterAudio masterAudio;
  Handle<AudioVariantGroup> music;

  // Builds the effects and music objects under this one, playing `library`'s clips.
  static GameAudio& Create(Scene& scene, SoundLibrary library);
  void Start() override;
  void OnDestroy() override;
};

}  // namespace ws
