#pragma once
// What the platform's sound output must offer: voices (one playing sound
// each) and buffers (a clip uploaded once). Ids are small integers; 0 means
// none. All calls come from the main thread.
#include <cstdint>

namespace ws {

class AudioClip;

using AudioBufferId = uint32_t;
using AudioVoiceId = uint32_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Short name for the log ("null", "openal").
  virtual const char* name() const = 0;

  // Copies the clip's samples into a new buffer; 0 if it could not.
  virtual AudioBufferId UploadClip(const AudioClip& clip) = 0;
  // Frees a buffer that no voice plays any more.
  virtual void ReleaseBuffer(AudioBufferId buffer) = 0;

  // A new stopped voice; 0 when the output has no more voices.
  virtual AudioVoiceId CreateVoice() = 0;
  virtual void DestroyVoice(AudioVoiceId voice) = 0;

  // The buffer the voice plays next (0 detaches); stops the voice.
  virtual void SetBuffer(AudioVoiceId voice, AudioBufferId buffer) = 0;
  // Linear gain, 0 = silent, 1 = unity.
  virtual void SetGain(AudioVoiceId voice, float gain) = 0;
  // Playback speed, 1 = as recorded.
  virtual void SetPitch(AudioVoiceId voice, float pitch) = 0;
  // Stereo position, -1 left .. 1 right (mono buffers only).
  virtual void SetPan(AudioVoiceId voice, float pan) = 0;
  virtual void SetLoop(AudioVoiceId voice, bool loop) = 0;

  // Plays from the start.
  virtual void Play(AudioVoiceId voice) = 0;
  virtual void Pause(AudioVoiceId voice) = 0;
  // Continues a paused voice; does nothing otherwise.
  virtual void Resume(AudioVoiceId voice) = 0;
  virtual void Stop(AudioVoiceId voice) = 0;
  // True while the voice plays (false when paused or finished).
  virtual bool IsPlaying(AudioVoiceId voice) const = 0;

  // Called once per frame with the frame's unscaled seconds.
  virtual void Update(float dt) {}
};

}  // namespace ws
