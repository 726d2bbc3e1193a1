/*
 * Builds clips and reads their samples back. Both Create functions go through Make, which checks
 * the shape, assigns the id and sets the format, and then move the samples into the vector for
 * that format. The readers choose the vector by format alone, so the two must agree.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace ws {

uint64_t AudioClip::NextId() {
  // Counting starts at 1 because AudioSource uses 0 to mean that no clip is on its voice. The
  // atomic keeps ids distinct even across threads.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1);
}

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, int channels, int frequency, size_t samples,
                                           AudioSampleFormat format) {
  assert((channels == 1 || channels == 2) && "AudioClip: channels must be 1 or 2");
  assert(frequency > 0 && "AudioClip: frequency must be positive");
  assert(samples % channels == 0 && "AudioClip: sample count not a multiple of channels");
  // std::make_shared could not reach the private constructor.
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name = std::move(name);
  clip->id_ = NextId();
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  // `samples` counts every channel: 88200 stereo samples make 44100 frames.
  clip->frames_ = static_cast<int>(samples / channels);
  clip->format_ = format;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateFloat(std::string name, int channels, int frequency,
                                                  std::vector<float> samples) {
  auto clip = Make(std::move(name), channels, frequency, samples.size(), AudioSampleFormat::Float32);
  clip->floatData_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreatePcm16(std::string name, int channels, int frequency,
                                                  std::vector<int16_t> samples) {
  auto clip = Make(std::move(name), channels, frequency, samples.size(), AudioSampleFormat::Int16);
  clip->pcm16Data_ = std::move(samples);
  return clip;
}

float AudioClip::SampleAt(int frame, int channel) const {
  assert(frame >= 0 && frame < frames_ && channel >= 0 && channel < channels_);
  // Stereo frame 3, channel 1 is at 3 * 2 + 1 = 7.
  const size_t i = static_cast<size_t>(frame) * channels_ + channel;
  if (format_ == AudioSampleFormat::Float32) return floatData_[i];
  // -32768 maps to exactly -1, while 32767 stays just below 1.
  return pcm16Data_[i] / 32768.0f;
}

void AudioClip::CopyAsPcm16(std::vector<int16_t>& out) const {
  if (format_ == AudioSampleFormat::Int16) {
    out.assign(pcm16Data_.begin(), pcm16Data_.end());
    return;
  }
  out.resize(floatData_.size());
  for (size_t i = 0; i < floatData_.size(); ++i) {
    float v = floatData_[i];
    if (!(v == v)) v = 0;  // NaN would become an arbitrary integer
    v = std::clamp(v, -1.0f, 1.0f);
    // Scaling by 32767, not 32768, keeps 1.0 within int16_t; -1.0 becomes -32767.
    out[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
}

}  // namespace ws
