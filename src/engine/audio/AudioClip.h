#pragma once
// A sound asset: mono or stereo PCM at one sample rate, immutable once made.
// Clips are shared (std::shared_ptr) between the components that play them;
// the audio system uploads each clip to the backend once, on first play.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ws {

enum class AudioSampleFormat { Float32, Int16 };

class AudioClip {
 public:
  // Float samples in [-1, 1], interleaved when stereo. channels is 1 or 2.
  static std::shared_ptr<AudioClip> CreateFloat(std::string name, int channels, int frequency,
                                                std::vector<float> samples);
  // 16-bit signed samples, interleaved when stereo.
  static std::shared_ptr<AudioClip> CreatePcm16(std::string name, int channels, int frequency,
                                                std::vector<int16_t> samples);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The name effects are looked up by ("sfx_coin").
  std::string name;

  // Unique for the process; the audio system keys uploaded buffers by it.
  uint64_t id() const { return id_; }
  int channels() const { return channels_; }
  // Samples per second per channel (44100 usually).
  int frequency() const { return frequency_; }
  // Sample frames (samples per channel).
  int samples() const { return frames_; }
  // Seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
  AudioSampleFormat format() const { return format_; }
  // The stored data; only the one matching format() is filled.
  std::span<const float> floatData() const { return floatData_; }
  std::span<const int16_t> pcm16Data() const { return pcm16Data_; }

  // One sample as a float in [-1, 1]; frame < samples(), channel < channels().
  float SampleAt(int frame, int channel = 0) const;
  // The whole clip as 16-bit PCM (converting float data with clamping).
  void CopyAsPcm16(std::vector<int16_t>& out) const;

 private:
  AudioClip() = default;
  static uint64_t NextId();
  // A clip of `samples` interleaved samples with no data yet.
  static std::shared_ptr<AudioClip> Make(std::string name, int channels, int frequency, size_t samples,
                                         AudioSampleFormat format);

  uint64_t id_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
  AudioSampleFormat format_ = AudioSampleFormat::Float32;
  std::vector<float> floatData_;
  std::vector<int16_t> pcm16Data_;
};

}  // namespace ws
