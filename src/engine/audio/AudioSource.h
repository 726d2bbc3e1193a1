#pragma once
// A player of clips on a scene object: one main clip (Play/Pause/Stop, may
// loop) plus any number of overlapping one-shots. Volume, pitch and pan
// changes, and the mixer group's volume, reach the sounds that are playing
// at the next audio update (once per frame). Works as a plain object too.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"

namespace ws {

class AudioClip;
struct AudioMixerGroup;

class AudioSource : public Component {
 public:
  // One-shots that may overlap on one source; the oldest is cut beyond this.
  static constexpr int kMaxOneShots = 12;

  AudioSource();
  ~AudioSource() override;

  // The main clip; a new clip is taken up at the next Play.
  std::shared_ptr<AudioClip> clip;
  // 0..1 linear.
  float volume = 1;
  // Speed factor; 1 = as recorded.
  float pitch = 1;
  // -1 left .. 1 right; applies to mono clips.
  float panStereo = 0;
  bool loop = false;
  bool mute = false;
  // Plays the main clip when the component is enabled.
  bool playOnAwake = false;
  // The mixer group this source feeds (the audio system's mixer); nullptr = unity.
  AudioMixerGroup* outputAudioMixerGroup = nullptr;

  // Plays the main clip from the start (restarts it if playing).
  void Play();
  // Pauses the main clip and the one-shots.
  void Pause();
  // Continues after Pause.
  void UnPause();
  // Stops the main clip and the one-shots.
  void Stop();
  // True while the main clip plays (false when paused or finished).
  bool isPlaying() const;
  // True while any one-shot of this source still sounds.
  bool isPlayingOneShot() const;
  // Plays `clip` once over whatever plays, at volume × volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Pushes the current volume, pitch, pan and group volume to the backend.
  // The audio system calls this every frame.
  void Sync();
  // Forgets every voice (the backend is about to change).
  void ReleaseVoices();

 private:
  struct OneShot {
    AudioVoiceId voice = 0;
    float volumeScale = 1;
    unsigned serial = 0;  // start order, to cut the oldest
  };
  float EffectiveGain() const;
  float EffectivePan() const;
  bool EnsureMainVoice();

  AudioVoiceId mainVoice_ = 0;
  uint64_t mainClipId_ = 0;  // the clip on mainVoice_
  std::vector<OneShot> oneShots_;
  unsigned oneShotSerial_ = 0;
  bool paused_ = false;
  bool canPlay_ = true;  // false while the component is disabled
  // What the backend was last given, to skip repeated calls.
  float sentGain_ = -1, sentPitch_ = 0, sentPan_ = 2;
  int sentLoop_ = -1;
};

}  // namespace ws
