/*
 * Builds the sound objects and wires them to the shared audio system. Create registers this
 * component's master audio globally, Start applies the audio settings, and OnDestroy withdraws the
 * registration.
 */
#include "content/sound/GameAudio.h"

#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "services/AudioVariantGroup.h"
#include "services/GameUtilsAudio.h"
#include "services/SoundEffectOneShotInstance.h"

namespace ws {

GameAudio& GameAudio::Create(Scene& scene, SoundLibrary library) {
  SceneObject& root = scene.CreateObject("Audio");
  root.SetActive(false);  // wake the players only once their clips are set
  GameAudio& audio = root.AddComponent<GameAudio>();
  // The parameter is moved from here, so the clips below must be read from audio.library.
  audio.library = std::move(library);
  AudioSystem& system = AudioSystem::Instance();
  audio.masterAudio.audioMixer = &system.mixer();
  // The global keeps a pointer into this component, which is why OnDestroy has to clear it.
  GameUtils::SetMasterAudio(&audio.masterAudio);

  SceneObject& effects = scene.CreateObject("SoundEffects", &root.transform());
  auto& effectSource = effects.AddComponent<AudioSource>();
  effectSource.outputAudioMixerGroup = system.effectGroup();
  auto& oneShots = effects.AddComponent<SoundEffectOneShotInstance>();
  oneShots.clips = audio.library.effects();
  oneShots.audioSource = &effectSource;

  SceneObject& music = scene.CreateObject("Music", &root.transform());
  auto& musicSource = music.AddComponent<AudioSource>();
  musicSource.outputAudioMixerGroup = system.musicGroup();
  // The source repeats its current clip until something changes or stops it.
  musicSource.loop = true;
  auto& group = music.AddComponent<AudioVariantGroup>();
  group.audioClips = audio.library.music();
  group.audioSource = &musicSource;
  audio.music = &group;

  root.SetActive(true);
  return audio;
}

void GameAudio::Start() { GameUtils::ApplyAudioSettings(); }

void GameAudio::OnDestroy() {
  // Clears the global only while it still points here, so a GameAudio created later keeps its own
  // registration.
  if (GameUtils::GetMasterAudio() == &masterAudio) GameUtils::SetMasterAudio(nullptr);
}

}  // namespace ws
