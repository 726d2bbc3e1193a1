#pragma once
// A backend that makes no sound but keeps every voice's state and plays time
// forward on Update, so headless runs and tests see sounds start and finish
// as they would on a device.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace ws {

class NullAudioBackend final : public AudioBackend {
 public:
  enum class State { Stopped, Playing, Paused };
  struct Buffer {
    bool live = false;
    std::string clipName;
    float length = 0;  // seconds
    int channels = 1;
  };
  struct Voice {
    bool live = false;
    AudioBufferId buffer = 0;
    float gain = 1, pitch = 1, pan = 0;
    bool loop = false;
    State state = State::Stopped;
    float position = 0;  // seconds into the buffer
  };
  // One Play call, in order: what tests and dumps read.
  struct PlayRecord {
    AudioVoiceId voice;
    std::string clipName;
    float gain;
    float pitch;
  };

  const char* name() const override { return "null"; }
  AudioBufferId UploadClip(const AudioClip& clip) override;
  void ReleaseBuffer(AudioBufferId buffer) override;
  AudioVoiceId CreateVoice() override;
  void DestroyVoice(AudioVoiceId voice) override;
  void SetBuffer(AudioVoiceId voice, AudioBufferId buffer) override;
  void SetGain(AudioVoiceId voice, float gain) override;
  void SetPitch(AudioVoiceId voice, float pitch) override;
  void SetPan(AudioVoiceId voice, float pan) override;
  void SetLoop(AudioVoiceId voice, bool loop) override;
  void Play(AudioVoiceId voice) override;
  void Pause(AudioVoiceId voice) override;
  void Resume(AudioVoiceId voice) override;
  void Stop(AudioVoiceId voice) override;
  bool IsPlaying(AudioVoiceId voice) const override;
  void Update(float dt) override;

  // The voice's state, or nullptr for an unknown id.
  const Voice* FindVoice(AudioVoiceId voice) const;
  const Buffer* FindBuffer(AudioBufferId buffer) const;
  // The clip name a voice has on, "" if none.
  std::string ClipNameOf(AudioVoiceId voice) const;
  int liveVoiceCount() const;
  int liveBufferCount() const;
  int uploadCount() const { return uploads_; }
  // Every Play since creation or ClearPlays().
  const std::vector<PlayRecord>& plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }

 private:
  Voice* Get(AudioVoiceId voice);

  std::vector<Buffer> buffers_;  // index = id - 1
  std::vector<Voice> voices_;    // index = id - 1
  std::vector<PlayRecord> plays_;
  int uploads_ = 0;
};

}  // namespace ws
