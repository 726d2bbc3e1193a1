#pragma once
// Small signal tools the sound library builds its clips from: a hashed noise
// signal, biquad filters, damped resonators (struck bars and bells), plucked
// strings, and circular processing so a loop's end runs into its start.
// Everything is deterministic: the same call gives the same samples.
#include <cstdint>
#include <span>
#include <vector>

namespace ws::synth {

// White noise in [-1, 1] at sample index `i`, different per `seed`.
float Noise(uint32_t i, uint32_t seed);
// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
float MidiToHz(float note);

// A second-order filter (the usual audio cookbook forms).
class Biquad {
 public:
  static Biquad LowPass(float hz, float q, int sampleRate);
  static Biquad HighPass(float hz, float q, int sampleRate);
  // Unity gain at the centre frequency.
  static Biquad BandPass(float hz, float q, int sampleRate);
  float Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Where a note lands in the output: at `start` samples; with `wrap` the part
// past the end continues at the beginning (for loops).
struct Placement {
  int start = 0;
  bool wrap = false;
};

// A decaying sine (one mode of a struck bar): amplitude `amp`, time constant
// `decay` seconds (to 1/e). Starts at phase 0, so it begins without a click.
void AddMode(std::span<float> out, Placement at, float hz, float amp, float decay, int sampleRate);

// A plucked string: a noise burst circulating in a tuned delay line.
// `decay` is the time constant of the fundamental in seconds; `brightness`
// 0..1 sets how much of the initial burst's top end is kept.
struct PluckDef {
  float hz = 220;
  float amp = 1;
  float decay = 1.0f;
  float brightness = 0.5f;
  float seconds = 2.0f;  // how long to render
  uint32_t seed = 1;
};
void AddPluck(std::span<float> out, Placement at, const PluckDef& def, int sampleRate);

// Runs `process(sample) -> sample` over a looping buffer so its state at the
// end matches the start: first over the last `warmup` samples (output
// discarded), then over the whole buffer in place.
template <class F>
void ProcessCircular(std::span<float> x, int warmup, F&& process) {
  const int n = static_cast<int>(x.size());
  if (n == 0) return;
  if (warmup > n) warmup = n;
  for (int i = n - warmup; i < n; ++i) process(x[static_cast<size_t>(i)]);
  for (float& v : x) v = process(v);
}

// A small room (four combs and two all-pass stages), processed circularly
// when `loop` is set. `wet` is the reverb's share.
void AddRoom(std::vector<float>& x, float wet, bool loop, int sampleRate);

// Scales so the largest magnitude is `peak`; a silent buffer stays silent.
void Normalize(std::span<float> x, float peak);
// Linear fades at the ends of a one-shot, in seconds.
void FadeEdges(std::span<float> x, float fadeIn, float fadeOut, int sampleRate);

}  // namespace ws::synth
