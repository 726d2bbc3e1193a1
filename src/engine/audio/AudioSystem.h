#pragma once
// The process-wide audio state: the backend that makes the sound, the mixer
// with the game's two channels, the clip buffers, and every live source.
// Update it once per frame (AudioSceneSystem does this from the scene).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

namespace ws {

class AudioClip;
class AudioSource;

class AudioSystem {
 public:
  // The one audio system; starts with a NullAudioBackend.
  static AudioSystem& Instance();

  // Replaces the output (nullptr = a NullAudioBackend). Every sound stops and
  // clips are uploaded again on their next play.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  AudioMixer& mixer() { return *mixer_; }
  // The mixer's "Music" and "Effect" groups.
  AudioMixerGroup* musicGroup() const { return music_; }
  AudioMixerGroup* effectGroup() const { return effect_; }

  // The backend buffer of a clip, uploaded on first use; 0 if upload failed.
  AudioBufferId BufferFor(const AudioClip& clip);

  // Once per frame, `dt` unscaled seconds: applies volume changes to every
  // playing sound and lets the backend move on.
  void Update(float dt);

  // Sources register for their lifetime (AudioSource does this itself).
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  int sourceCount() const { return static_cast<int>(sources_.size()); }

  // Back to a fresh state for tests: null backend, mixer groups at 0 dB.
  void Reset();

 private:
  AudioSystem();
  void ReleaseAll();

  std::unique_ptr<AudioBackend> backend_;
  std::unique_ptr<AudioMixer> mixer_;
  AudioMixerGroup* music_ = nullptr;
  AudioMixerGroup* effect_ = nullptr;
  std::unordered_map<uint64_t, AudioBufferId> buffers_;
  std::vector<AudioSource*> sources_;
};

}  // namespace ws
