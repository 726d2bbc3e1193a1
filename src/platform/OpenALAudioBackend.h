#pragma once
// Sound output through OpenAL Soft. Each voice is an AL source, each clip an
// AL buffer (16-bit PCM). Pan places a source on the listener's left-right
// axis, which only mono buffers follow.
//
// Opening tries the default device, then the null driver's device, then a
// loopback device that mixes into a scratch buffer each frame (so playback
// still starts and finishes on machines without any output).
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace ws {

struct OpenALOptions {
  // Try real output devices (default, then the null driver's).
  bool useDevices = true;
  // Fall back to a device that renders into memory.
  bool useLoopback = true;
  // Loopback mixing rate.
  int loopbackFrequency = 44100;
};

class OpenALAudioBackend final : public AudioBackend {
 public:
  // The backend, or nullptr after one log line when nothing could be opened;
  // the caller then uses a NullAudioBackend.
  static std::unique_ptr<OpenALAudioBackend> Open(const OpenALOptions& options = {});
  ~OpenALAudioBackend() override;
  OpenALAudioBackend(const OpenALAudioBackend&) = delete;
  OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

  const char* name() const override { return "openal"; }
  // The opened device's name ("No Output" for the null driver).
  const std::string& deviceName() const { return deviceName_; }
  // True when mixing into memory (no device output).
  bool isLoopback() const { return renderSamples_ != nullptr; }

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

 private:
  // Move-only owner of one AL object name.
  template <void (*Delete)(ALuint)>
  class AlName {
   public:
    AlName() = default;
    explicit AlName(ALuint id) : id_(id) {}
    AlName(AlName&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    AlName& operator=(AlName&& o) noexcept {
      if (this != &o) {
        Reset();
        id_ = o.id_;
        o.id_ = 0;
      }
      return *this;
    }
    ~AlName() { Reset(); }
    void Reset() {
      if (id_) Delete(id_);
      id_ = 0;
    }
    ALuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

   private:
    ALuint id_ = 0;
  };
  static void DeleteBuffer(ALuint id);
  static void DeleteSource(ALuint id);
  using AlBuffer = AlName<&OpenALAudioBackend::DeleteBuffer>;
  using AlSource = AlName<&OpenALAudioBackend::DeleteSource>;

  struct DeviceCloser {
    void operator()(ALCdevice* d) const;
  };
  struct ContextDestroyer {
    void operator()(ALCcontext* c) const;
  };

  OpenALAudioBackend() = default;
  ALuint Source(AudioVoiceId voice) const;
  ALuint BufferName(AudioBufferId buffer) const;

  // Destroyed bottom-up: sources, then the buffers they play, then the
  // context they live in, then the device.
  std::unique_ptr<ALCdevice, DeviceCloser> device_;
  std::unique_ptr<ALCcontext, ContextDestroyer> context_;
  std::vector<AlBuffer> buffers_;  // index = id - 1; empty slots are reused
  std::vector<AlSource> sources_;  // index = id - 1
  std::vector<int16_t> uploadScratch_;
  std::vector<int16_t> renderScratch_;
  void (*renderSamples_)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;
  int loopbackFrequency_ = 0;
  double pendingFrames_ = 0;
  std::string deviceName_;
};

}  // namespace ws
