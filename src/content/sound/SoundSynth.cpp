/*
 * Adds synthesised voices into a caller's buffer, then reshapes that buffer. Both generators pass
 * a per-sample lambda to one placement routine, so wrapping and clipping are decided in a single
 * place. They add to what is already there, so voices can be layered; reverb, levelling and fades
 * rewrite the buffer and belong after the mixing. Apart from the history inside a Biquad, no state
 * outlives a call.
 */
#include "content/sound/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ws::synth {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

float Noise(uint32_t i, uint32_t seed) {
  // The result depends on index and seed alone, so samples can be drawn in any order.
  uint32_t x = i * 0x9E3779B1u ^ (seed * 0x85EBCA77u + 0x27D4EB2Fu);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  // The top 24 bits fit a float exactly: 0 maps to -1, and 16777215 to just under 1.
  return static_cast<float>(x >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Twelve notes double the frequency: 81 gives 880 Hz.
float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

namespace {
struct Coefficients {
  float w, cosw, alpha;
};
Coefficients Prepare(float hz, float q, int sampleRate) {
  // The cap (21609 Hz at 44100) holds w below pi, so alpha stays positive for a positive q and the
  // filter is stable.
  const float w = kTwoPi * std::min(hz, 0.49f * sampleRate) / sampleRate;
  return {w, std::cos(w), std::sin(w) / (2.0f * q)};
}
}  // namespace

Biquad Biquad::LowPass(float hz, float q, int sampleRate) {
  const auto c = Prepare(hz, q, sampleRate);
  const float a0 = 1 + c.alpha;
  Biquad f;
  // Dividing by a0 here spares Process a division. The gain is 1 at 0 Hz.
  f.b0_ = (1 - c.cosw) / 2 / a0;
  f.b1_ = (1 - c.cosw) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * c.cosw / a0;
  f.a2_ = (1 - c.alpha) / a0;
  return f;
}

Biquad Biquad::HighPass(float hz, float q, int sampleRate) {
  const auto c = Prepare(hz, q, sampleRate);
  const float a0 = 1 + c.alpha;
  Biquad f;
  f.b0_ = (1 + c.cosw) / 2 / a0;
  // The negative middle term makes the three b's sum to zero, which removes any constant offset.
  f.b1_ = -(1 + c.cosw) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * c.cosw / a0;
  f.a2_ = (1 - c.alpha) / a0;
  return f;
}

Biquad Biquad::BandPass(float hz, float q, int sampleRate) {
  const auto c = Prepare(hz, q, sampleRate);
  const float a0 = 1 + c.alpha;
  Biquad f;
  f.b0_ = c.alpha / a0;
  f.b1_ = 0;
  f.b2_ = -c.alpha / a0;
  f.a1_ = -2 * c.cosw / a0;
  f.a2_ = (1 - c.alpha) / a0;
  return f;
}

namespace {
// Calls put(index, value) for `count` samples from `at`, wrapping or clipping.
template <class F>
void Render(std::span<float> out, Placement at, int count, F&& next) {
  const int n = static_cast<int>(out.size());
  if (n == 0) return;
  int i = at.start;
  if (at.wrap) {
    // The remainder keeps its sign in C++, so in a buffer of 10 a start of -3 gives -3, then 7.
    i %= n;
    if (i < 0) i += n;
    for (int k = 0; k < count; ++k) {
      out[static_cast<size_t>(i)] += next();
      if (++i == n) i = 0;
    }
  } else {
    for (int k = 0; k < count; ++k, ++i) {
      // Drawn before the range checks, so a note starting before the buffer enters partway through
      // instead of being shifted.
      const float v = next();
      if (i >= n) break;
      if (i >= 0) out[static_cast<size_t>(i)] += v;
    }
  }
}
}  // namespace

void AddMode(std::span<float> out, Placement at, float hz, float amp, float decay, int sampleRate) {
  // A partial at or above half the sample rate would alias to a wrong pitch, so it is dropped.
  if (hz <= 0 || hz >= 0.5f * sampleRate || decay <= 0) return;
  // y[n] = A r^n sin(w n) by its two-term recurrence: no sin() per sample.
  const double w = 2.0 * 3.14159265358979323846 * hz / sampleRate;
  // After decay * sampleRate steps the product of the r's is 1/e.
  const double r = std::exp(-1.0 / (decay * sampleRate));
  const double c1 = 2.0 * r * std::cos(w), c2 = -r * r;
  double y2 = 0, y1 = amp * r * std::sin(w);
  // Down to -60 dB (e^-6.9) is long enough; a wrapping note must not overlap itself.
  int count = static_cast<int>(6.9 * decay * sampleRate);
  if (at.wrap) count = std::min(count, static_cast<int>(out.size()));
  bool first = true;
  Render(out, at, count, [&] {
    // The state starts at y[1], so y[0] = 0 is emitted separately.
    if (first) {
      first = false;
      return 0.0f;
    }
    const double y = y1;
    const double next = c1 * y1 + c2 * y2;
    y2 = y1;
    y1 = next;
    return static_cast<float>(y);
  });
}

void AddPluck(std::span<float> out, Placement at, const PluckDef& def, int sampleRate) {
  if (def.hz <= 0 || def.hz >= 0.25f * sampleRate) return;
  // Loop delay = line + 0.5 (the averaging filter) + the all-pass's fraction.
  const float period = sampleRate / def.hz - 0.5f;
  // For 441 Hz at 44100 the period is 99.5: length 99, frac 0.5, c = 1/3.
  int length = static_cast<int>(std::floor(period));
  float frac = period - length;
  if (frac < 0.1f) {  // keep the all-pass away from its unstable corner
    --length;
    frac += 1.0f;
  }
  if (length < 2) return;
  const float c = (1 - frac) / (1 + frac);
  // The burst goes round hz times a second, so this loss per trip compounds to 1/e after decay
  // seconds.
  const float loss = std::exp(-1.0f / (std::max(def.decay, 0.01f) * def.hz));

  std::vector<float> line(static_cast<size_t>(length));
  // The burst: noise, smoothed more the darker the pluck.
  const float smooth = 1.0f - std::clamp(def.brightness, 0.05f, 1.0f);
  float lp = 0, mean = 0;
  for (int i = 0; i < length; ++i) {
    // Brightness 1 gives a factor of 1, raw noise; 0.05 gives 0.0975, heavy smoothing.
    lp += (Noise(static_cast<uint32_t>(i), def.seed) - lp) * (1.0f - smooth * 0.95f);
    line[static_cast<size_t>(i)] = lp;
    mean += lp;
  }
  mean /= length;
  float peak = 1e-6f;
  // A constant offset would pass the averaging filter undiminished and linger in the loop, so the
  // mean goes first. The tiny starting peak prevents division by zero.
  for (float& v : line) peak = std::max(peak, std::abs(v -= mean));
  for (float& v : line) v *= def.amp / peak;

  int pos = 0;
  float prev = 0, apX = 0, apY = 0;
  int count = static_cast<int>(def.seconds * sampleRate);
  if (at.wrap) count = std::min(count, static_cast<int>(out.size()));
  // A short rise keeps the burst from clicking.
  const int rise = std::max(1, sampleRate / 1000);
  int k = 0;
  Render(out, at, count, [&] {
    const float y = line[static_cast<size_t>(pos)];
    // Averaging neighbours weakens high harmonics more on each trip, so the tone mellows as it
    // rings.
    const float avg = loss * 0.5f * (y + prev);
    prev = y;
    const float ap = c * avg + apX - c * apY;
    apX = avg;
    apY = ap;
    // Overwrites the slot just read, which comes round again after length samples.
    line[static_cast<size_t>(pos)] = ap;
    if (++pos == length) pos = 0;
    // The tail fades over the last tenth so cutting it off makes no click.
    float g = k < rise ? static_cast<float>(k) / rise : 1.0f;
    const int left = count - k;
    // Below ten samples count / 10 is 0, but left is at least 1, so this division is not reached.
    if (left < count / 10) g *= static_cast<float>(left) / (count / 10);
    ++k;
    return y * g;
  });
}

void AddRoom(std::vector<float>& x, float wet, bool loop, int sampleRate) {
  const float scale = sampleRate / 44100.0f;
  struct Comb {
    std::vector<float> line;
    int pos = 0;
    float feedback, damp, store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    int pos = 0;
  };
  std::array<Comb, 4> combs;
  // Unequal lengths keep the combs' echoes from piling up at one spacing; they are sample counts
  // at 44100 Hz.
  const std::array<int, 4> combLengths = {1116, 1188, 1277, 1356};
  for (size_t i = 0; i < combs.size(); ++i) {
    combs[i].line.assign(static_cast<size_t>(combLengths[i] * scale), 0.0f);
    combs[i].feedback = 0.76f;
    combs[i].damp = 0.3f;
  }
  std::array<AllPass, 2> passes;
  passes[0].line.assign(static_cast<size_t>(556 * scale), 0.0f);
  passes[1].line.assign(static_cast<size_t>(441 * scale), 0.0f);

  const float dry = 1.0f - wet * 0.5f;
  auto process = [&](float in) {
    float sum = 0;
    for (Comb& c : combs) {
      float& slot = c.line[static_cast<size_t>(c.pos)];
      const float y = slot;
      // Smoothing inside the feedback path makes the treble die away sooner than the bass.
      c.store = y * (1 - c.damp) + c.store * c.damp;
      slot = in * 0.25f + c.store * c.feedback;
      if (++c.pos == static_cast<int>(c.line.size())) c.pos = 0;
      sum += y;
    }
    for (AllPass& a : passes) {
      float& slot = a.line[static_cast<size_t>(a.pos)];
      const float b = slot;
      // Store before changing sum: the line needs the stage's input, not its output.
      slot = sum + b * 0.5f;
      sum = b - sum;
      if (++a.pos == static_cast<int>(a.line.size())) a.pos = 0;
    }
    return in * dry + sum * wet;
  };
  if (loop) {
    // The room rings about a second; two seconds of the tail bring it to the start's state.
    ProcessCircular(std::span<float>(x), 2 * sampleRate, process);
  } else {
    // The tail is cut at the buffer's end, so a one-shot needs silence left after its last note.
    for (float& v : x) v = process(v);
  }
}

void Normalize(std::span<float> x, float peak) {
  float m = 0;
  for (float v : x) m = std::max(m, std::abs(v));
  // Near silence would otherwise be divided by zero or blown up to full level.
  if (m <= 1e-9f) return;
  const float g = peak / m;
  for (float& v : x) v *= g;
}

void FadeEdges(std::span<float> x, float fadeIn, float fadeOut, int sampleRate) {
  const int n = static_cast<int>(x.size());
  const int in = std::min(n, static_cast<int>(fadeIn * sampleRate));
  const int out = std::min(n, static_cast<int>(fadeOut * sampleRate));
  // The outermost sample at each end is multiplied by 0. In a clip shorter than both fades
  // together they overlap and multiply.
  for (int i = 0; i < in; ++i) x[static_cast<size_t>(i)] *= static_cast<float>(i) / in;
  for (int i = 0; i < out; ++i) x[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / out;
}

}  // namespace ws::synth
