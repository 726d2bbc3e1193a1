#include "content/sound/SoundLibrary.h"

#include <cmath>
#include <future>
#include <span>

#include "content/sound/MusicSynth.h"
#include "content/sound/SoundSynth.h"
#include "engine/audio/AudioClip.h"
#include "util/Background.h"

namespace ws {
namespace {

using synth::AddMode;
using synth::Biquad;
using synth::Noise;
using synth::Placement;

constexpr int kRate = SoundLibrary::kSampleRate;
constexpr float kTwoPi = 6.28318530717958647692f;
// Tool loops are two seconds: every tone and wobble in them makes a whole
// number of cycles in that time, so the end meets the start.
constexpr float kLoopSeconds = 2.0f;

std::vector<float> Silence(float seconds) {
  return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}
int At(float seconds) { return static_cast<int>(seconds * kRate); }

std::shared_ptr<AudioClip> Finish(std::string_view name, std::vector<float> x, float peak) {
  synth::Normalize(x, peak);
  return AudioClip::CreateFloat(std::string(name), 1, kRate, std::move(x));
}

// A one-shot's ending fade, so a clip never stops on a non-zero sample.
std::shared_ptr<AudioClip> FinishOneShot(std::string_view name, std::vector<float> x, float peak) {
  synth::FadeEdges(x, 0.0005f, 0.02f, kRate);
  return Finish(name, std::move(x), peak);
}

// A bright metal chime: harmonic partials, the upper ones short.
void Chime(std::span<float> out, float start, float hz, float amp, float decay) {
  const Placement at{.start = At(start)};
  AddMode(out, at, hz, amp, decay, kRate);
  AddMode(out, at, hz * 2.0f, amp * 0.35f, decay * 0.45f, kRate);
  AddMode(out, at, hz * 3.01f, amp * 0.15f, decay * 0.25f, kRate);
}

// A struck bar, as the music's marimba but brighter.
void Bar(std::span<float> out, float start, float hz, float amp, float decay) {
  const Placement at{.start = At(start)};
  AddMode(out, at, hz, amp, decay, kRate);
  AddMode(out, at, hz * 4.0f, amp * 0.3f, decay * 0.15f, kRate);
}

// A filtered noise burst with an exponential decay.
void Burst(std::span<float> out, float start, float seconds, float decay, Biquad filter, float amp,
           uint32_t seed) {
  const int s = At(start);
  const int n = At(seconds);
  for (int i = 0; i < n && s + i < static_cast<int>(out.size()); ++i) {
    const float env = std::exp(-static_cast<float>(i) / (decay * kRate));
    out[static_cast<size_t>(s + i)] += filter.Process(Noise(static_cast<uint32_t>(i), seed)) * amp * env;
  }
}

// ------------------------------------------------------------ [SECTION] effects

std::shared_ptr<AudioClip> ButtonClick() {
  // A small wooden block: three short body modes and a tick of noise.
  auto x = Silence(0.09f);
  const Placement at{};
  AddMode(x, at, 1750, 1.0f, 0.012f, kRate);
  AddMode(x, at, 2950, 0.45f, 0.006f, kRate);
  AddMode(x, at, 820, 0.55f, 0.02f, kRate);
  Burst(x, 0, 0.004f, 0.0012f, Biquad::BandPass(3200, 0.8f, kRate), 0.5f, 11);
  return FinishOneShot("button", std::move(x), 0.8f);
}

std::shared_ptr<AudioClip> Coin() {
  // Two tones a fourth apart, the second left to ring.
  auto x = Silence(0.6f);
  Chime(x, 0.0f, 987.8f, 0.8f, 0.05f);
  Chime(x, 0.075f, 1318.5f, 1.0f, 0.16f);
  return FinishOneShot("sfx_coin", std::move(x), 0.75f);
}

std::shared_ptr<AudioClip> CoinUnlock() {
  // A metallic "ka" then three quick rising chimes.
  auto x = Silence(0.9f);
  Burst(x, 0, 0.05f, 0.012f, Biquad::BandPass(5200, 1.2f, kRate), 0.6f, 21);
  Chime(x, 0.03f, 1318.5f, 0.7f, 0.06f);
  Chime(x, 0.09f, 1661.2f, 0.8f, 0.07f);
  Chime(x, 0.15f, 1975.5f, 1.0f, 0.2f);
  Chime(x, 0.15f, 2637.0f, 0.35f, 0.12f);
  return FinishOneShot("sfx_coin_unlock", std::move(x), 0.75f);
}

std::shared_ptr<AudioClip> ClaimCoin() {
  // A cascade of coins up a pentatonic scale, ending in a sparkle.
  auto x = Silence(1.3f);
  const float steps[] = {1318.5f, 1480.0f, 1661.2f, 1975.5f, 2217.5f, 2637.0f};
  for (int i = 0; i < 6; ++i) Chime(x, i * 0.055f, steps[i], 0.7f + 0.05f * i, 0.09f + 0.02f * i);
  for (int i = 0; i < 8; ++i) {
    const float hz = 3000.0f + 2500.0f * (0.5f + 0.5f * Noise(static_cast<uint32_t>(i), 31));
    AddMode(x, {.start = At(0.33f + i * 0.045f)}, hz, 0.18f, 0.05f, kRate);
  }
  return FinishOneShot("sfx_claim_coin", std::move(x), 0.8f);
}

std::shared_ptr<AudioClip> Star(int index) {
  // Star n is note n of a rising C-E-G arpeggio; the third adds the octave.
  const float notes[] = {1046.5f, 1318.5f, 1568.0f};
  auto x = Silence(index == 3 ? 1.1f : 0.75f);
  Chime(x, 0, notes[index - 1], 1.0f, 0.22f);
  Bar(x, 0, notes[index - 1] * 0.5f, 0.4f, 0.2f);
  if (index == 3) Chime(x, 0.09f, 2093.0f, 0.6f, 0.25f);
  return FinishOneShot("sfx_star_" + std::to_string(index), std::move(x), 0.75f);
}

std::shared_ptr<AudioClip> PopupOpen() {
  // A soft upward glide into a wooden note.
  auto x = Silence(0.4f);
  double phase = 0;
  const int n = At(0.12f);
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / n;
    const float hz = 420.0f + 520.0f * t * t;
    phase += kTwoPi * hz / kRate;
    const float env = std::min(1.0f, i / (0.006f * kRate)) * (1.0f - t);
    x[static_cast<size_t>(i)] += 0.5f * env * static_cast<float>(std::sin(phase));
  }
  Bar(x, 0.07f, 784.0f, 0.8f, 0.09f);
  return FinishOneShot("sfx_open", std::move(x), 0.7f);
}

std::shared_ptr<AudioClip> ChestOpen() {
  // A wooden lid thrown back: a creak of filtered noise, a knock, then a sparkle.
  auto x = Silence(0.8f);
  Burst(x, 0, 0.14f, 0.05f, Biquad::BandPass(900, 2.5f, kRate), 0.35f, 41);
  AddMode(x, {.start = At(0.13f)}, 240, 0.9f, 0.05f, kRate);
  AddMode(x, {.start = At(0.13f)}, 610, 0.4f, 0.03f, kRate);
  Chime(x, 0.2f, 1568.0f, 0.5f, 0.12f);
  Chime(x, 0.26f, 2093.0f, 0.45f, 0.18f);
  return FinishOneShot("sfx_chest_open", std::move(x), 0.75f);
}

std::shared_ptr<AudioClip> TapLock() {
  // A dull double knock on a locked lid.
  auto x = Silence(0.25f);
  AddMode(x, {}, 180, 1.0f, 0.025f, kRate);
  AddMode(x, {.start = At(0.08f)}, 160, 0.8f, 0.025f, kRate);
  Burst(x, 0, 0.006f, 0.002f, Biquad::BandPass(1400, 0.9f, kRate), 0.3f, 43);
  return FinishOneShot("sfx_tap_lock", std::move(x), 0.75f);
}

std::shared_ptr<AudioClip> Reward() {
  // Three keys jingling up a major triad.
  auto x = Silence(0.9f);
  const float notes[] = {1318.5f, 1661.2f, 1975.5f};
  for (int i = 0; i < 3; ++i) {
    Chime(x, i * 0.09f, notes[i], 0.8f, 0.12f);
    Burst(x, i * 0.09f, 0.02f, 0.006f, Biquad::BandPass(6000, 1.5f, kRate), 0.2f, 47 + i);
  }
  return FinishOneShot("sfx_reward", std::move(x), 0.8f);
}

std::shared_ptr<AudioClip> Completed() {
  // A marimba run C-E-G-C landing on a ringing chord.
  auto x = Silence(2.2f);
  const float run[] = {523.3f, 659.3f, 784.0f, 1046.5f};
  for (int i = 0; i < 4; ++i) Bar(x, i * 0.11f, run[i], 0.8f, 0.25f);
  const float chord[] = {523.3f, 659.3f, 784.0f, 1046.5f, 1318.5f};
  for (float hz : chord) Bar(x, 0.5f, hz, 0.45f, 0.55f);
  Chime(x, 0.5f, 2093.0f, 0.25f, 0.3f);
  synth::AddRoom(x, 0.18f, false, kRate);
  return FinishOneShot("sfx_completed", std::move(x), 0.8f);
}

std::shared_ptr<AudioClip> PaperStick() {
  // A soft slap of paper on wood: a low thump and a crinkle.
  auto x = Silence(0.3f);
  AddMode(x, {}, 170, 0.8f, 0.035f, kRate);
  Burst(x, 0, 0.12f, 0.02f, Biquad::LowPass(1800, 0.7f, kRate), 0.7f, 41);
  Burst(x, 0.005f, 0.2f, 0.05f, Biquad::HighPass(4000, 0.7f, kRate), 0.2f, 42);
  return FinishOneShot(SoundLibrary::kPaperStick, std::move(x), 0.7f);
}

// ------------------------------------------------------------ [SECTION] loops

float LoopTime(int i) { return static_cast<float>(i) / kRate; }
// A wobble of `cyclesPerLoop` whole cycles, 0..1.
float Wobble(int i, int cyclesPerLoop) {
  return 0.5f + 0.5f * std::sin(kTwoPi * cyclesPerLoop * LoopTime(i) / kLoopSeconds);
}

// Filtered noise shaped by `gain(i)`, filtered round the loop.
template <class Gain>
void NoiseLayer(std::vector<float>& x, Biquad filter, float amp, uint32_t seed, Gain&& gain) {
  std::vector<float> layer(x.size());
  for (size_t i = 0; i < layer.size(); ++i) layer[i] = Noise(static_cast<uint32_t>(i), seed);
  synth::ProcessCircular(std::span<float>(layer), kRate / 10, [&](float v) { return filter.Process(v); });
  for (size_t i = 0; i < x.size(); ++i) x[i] += layer[i] * amp * gain(static_cast<int>(i));
}

std::shared_ptr<AudioClip> ChiselLoop() {
  // Rasping: mid noise roughened by a fast uneven grain.
  auto x = Silence(kLoopSeconds);
  NoiseLayer(x, Biquad::BandPass(2300, 1.6f, kRate), 1.0f, 51,
             [](int i) { return 0.35f + 0.65f * Wobble(i, 34) * (0.4f + 0.6f * Wobble(i, 11)); });
  NoiseLayer(x, Biquad::BandPass(650, 1.2f, kRate), 0.5f, 52, [](int i) { return 0.6f + 0.4f * Wobble(i, 7); });
  NoiseLayer(x, Biquad::BandPass(5200, 2.0f, kRate), 0.3f, 53, [](int i) { return Wobble(i, 46); });
  return Finish(SoundLibrary::kChiselLoop, std::move(x), 0.7f);
}

std::shared_ptr<AudioClip> SandingLoop() {
  // Soft broadband scrubbing, swelling with each stroke.
  auto x = Silence(kLoopSeconds);
  NoiseLayer(x, Biquad::BandPass(1400, 0.7f, kRate), 1.0f, 61, [](int i) {
    const float stroke = std::sin(kTwoPi * 4 * LoopTime(i) / kLoopSeconds);
    return 0.3f + 0.7f * stroke * stroke;
  });
  NoiseLayer(x, Biquad::HighPass(3500, 0.7f, kRate), 0.25f, 62, [](int i) { return 0.5f + 0.5f * Wobble(i, 8); });
  return Finish(SoundLibrary::kSandingLoop, std::move(x), 0.6f);
}

std::shared_ptr<AudioClip> SpongeLoop() {
  // A damp rub on spinning wood: a soft low swish fluttering with the turns,
  // a papery grain over it, no strokes (the lathe does the moving).
  auto x = Silence(kLoopSeconds);
  NoiseLayer(x, Biquad::BandPass(700, 0.9f, kRate), 1.0f, 111, [](int i) { return 0.7f + 0.3f * Wobble(i, 7); });
  NoiseLayer(x, Biquad::BandPass(2600, 1.4f, kRate), 0.35f, 112,
             [](int i) { return 0.45f + 0.55f * Wobble(i, 20) * (0.5f + 0.5f * Wobble(i, 3)); });
  return Finish(SoundLibrary::kSpongeLoop, std::move(x), 0.55f);
}

std::shared_ptr<AudioClip> SprayLoop() {
  // A steady hiss with a slight flutter.
  auto x = Silence(kLoopSeconds);
  NoiseLayer(x, Biquad::HighPass(3800, 0.7f, kRate), 1.0f, 71, [](int i) { return 0.92f + 0.08f * Wobble(i, 14); });
  NoiseLayer(x, Biquad::BandPass(8000, 1.0f, kRate), 0.4f, 72, [](int) { return 1.0f; });
  return Finish(SoundLibrary::kSprayLoop, std::move(x), 0.55f);
}

std::shared_ptr<AudioClip> RouterLoop() {
  // A motor buzz: a band-limited saw at 100 Hz (exactly 441 samples a
  // cycle), a whine, and chips.
  auto x = Silence(kLoopSeconds);
  const int period = kRate / 100;
  std::vector<float> cycle(static_cast<size_t>(period), 0.0f);
  for (int k = 1; k <= 40; ++k)
    for (int i = 0; i < period; ++i)
      cycle[static_cast<size_t>(i)] += std::sin(kTwoPi * k * i / period) / k * (k % 2 ? 1.0f : 0.6f);
  for (size_t i = 0; i < x.size(); ++i) x[i] = 0.35f * cycle[i % period] * (0.85f + 0.15f * Wobble(int(i), 60));
  Biquad tone = Biquad::LowPass(2600, 0.9f, kRate);
  synth::ProcessCircular(std::span<float>(x), kRate / 10, [&](float v) { return tone.Process(v); });
  for (size_t i = 0; i < x.size(); ++i)
    x[i] += 0.06f * std::sin(kTwoPi * 960.0f * LoopTime(int(i)));  // 1920 cycles a loop
  NoiseLayer(x, Biquad::BandPass(1800, 1.0f, kRate), 0.35f, 81, [](int i) { return 0.4f + 0.6f * Wobble(i, 26); });
  return Finish(SoundLibrary::kRouterLoop, std::move(x), 0.7f);
}

std::shared_ptr<AudioClip> LaserLoop() {
  // An electric hum with a slow vibrato and a faint sizzle.
  auto x = Silence(kLoopSeconds);
  for (size_t i = 0; i < x.size(); ++i) {
    const float t = LoopTime(int(i));
    // 180 Hz with a 3 Hz vibrato: both whole cycles a loop, so the phase closes.
    const float phase = kTwoPi * 180.0f * t + 0.8f * std::sin(kTwoPi * 3.0f * t);
    x[i] = 0.5f * std::sin(phase) + 0.22f * std::sin(2 * phase) + 0.1f * std::sin(3 * phase);
  }
  NoiseLayer(x, Biquad::HighPass(5000, 0.8f, kRate), 0.12f, 91, [](int i) { return 0.5f + 0.5f * Wobble(i, 38); });
  return Finish(SoundLibrary::kLaserLoop, std::move(x), 0.6f);
}

std::shared_ptr<AudioClip> PeelLoop() {
  // Paper coming away: dense small crackles over a tearing bed.
  auto x = Silence(kLoopSeconds);
  const int n = static_cast<int>(x.size());
  std::vector<float> clicks(x.size(), 0.0f);
  for (int k = 0; k < 260; ++k) {
    const int pos = static_cast<int>((0.5f + 0.5f * Noise(static_cast<uint32_t>(k), 101)) * (n - 1));
    clicks[static_cast<size_t>(pos)] += Noise(static_cast<uint32_t>(k), 102);
  }
  Biquad crackle = Biquad::BandPass(2800, 3.0f, kRate);
  synth::ProcessCircular(std::span<float>(clicks), kRate / 10, [&](float v) { return crackle.Process(v); });
  for (size_t i = 0; i < x.size(); ++i) x[i] += std::tanh(clicks[i] * 6.0f);
  NoiseLayer(x, Biquad::BandPass(1200, 0.9f, kRate), 0.6f, 103, [](int i) { return 0.6f + 0.4f * Wobble(i, 9); });
  return Finish(SoundLibrary::kPeelLoop, std::move(x), 0.6f);
}

}  // namespace

SoundLibrary SoundLibrary::Build() {
  SoundLibrary lib;
  // The two tracks are most of the work: they render on their own threads,
  // joined before Build returns.
  auto marimba = Background::Start([] { return music::RenderMarimbaTrack(kRate); });
  auto guitar = Background::Start([] { return music::RenderGuitarTrack(kRate); });
  lib.effects_ = {ButtonClick(), Coin(),      CoinUnlock(), ClaimCoin(),    Star(1),
                  Star(2),       Star(3),     PopupOpen(),  Completed(),    PaperStick(),
                  ChestOpen(),   TapLock(),   Reward()};
  lib.loops_ = {ChiselLoop(), SandingLoop(), SpongeLoop(), SprayLoop(), RouterLoop(), LaserLoop(), PeelLoop()};
  lib.music_ = {AudioClip::CreateFloat("music_marimba", 1, kRate, marimba.get()),
                AudioClip::CreateFloat("music_guitar", 1, kRate, guitar.get())};
  return lib;
}

std::shared_ptr<AudioClip> SoundLibrary::Get(std::string_view name) const {
  for (const auto* list : {&effects_, &loops_, &music_})
    for (const auto& clip : *list)
      if (clip->name == name) return clip;
  return nullptr;
}

}  // namespace ws
