#include "content/sound/MusicSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "content/sound/SoundSynth.h"

namespace ws::music {
namespace {

using synth::Placement;

struct Note {
  float beat;  // within the bar
  int midi;
};

// A piece laid out in beats over a looping buffer.
struct Score {
  int sampleRate;
  double secondsPerBeat;
  std::vector<float> out;

  Score(int rate, double bpm, int beats) : sampleRate(rate), secondsPerBeat(60.0 / bpm) {
    out.assign(static_cast<size_t>(std::lround(beats * secondsPerBeat * rate)), 0.0f);
  }
  // Every note wraps: the tails of the last bar ring on into the first.
  Placement At(double beat) const {
    return {.start = static_cast<int>(std::lround(beat * secondsPerBeat * sampleRate)), .wrap = true};
  }
};

// A struck wooden bar: the fundamental plus the bar's fourth and tenth
// partials, which die away quickly; low bars ring longer.
void Marimba(Score& s, double beat, int midi, float velocity) {
  const float f = synth::MidiToHz(static_cast<float>(midi));
  const float decay = std::clamp(0.75f - (midi - 48) * 0.014f, 0.22f, 0.75f);
  std::span<float> out(s.out);
  synth::AddMode(out, s.At(beat), f, velocity, decay, s.sampleRate);
  synth::AddMode(out, s.At(beat), f * 4.0f, velocity * 0.22f, decay * 0.12f, s.sampleRate);
  synth::AddMode(out, s.At(beat), f * 9.9f, velocity * 0.05f, 0.02f, s.sampleRate);
}

// A thumb piano tine: a clean tone with a faint high overtone.
void Kalimba(Score& s, double beat, int midi, float velocity) {
  const float f = synth::MidiToHz(static_cast<float>(midi));
  std::span<float> out(s.out);
  synth::AddMode(out, s.At(beat), f, velocity, 0.55f, s.sampleRate);
  synth::AddMode(out, s.At(beat), f * 5.95f, velocity * 0.12f, 0.04f, s.sampleRate);
}

void Guitar(Score& s, double beat, int midi, float velocity, uint32_t seed) {
  const bool bass = midi < 52;
  synth::AddPluck(std::span<float>(s.out), s.At(beat),
                  {.hz = synth::MidiToHz(static_cast<float>(midi)),
                   .amp = velocity,
                   .decay = bass ? 1.1f : 0.7f,
                   .brightness = bass ? 0.35f : 0.5f,
                   .seconds = bass ? 2.0f : 1.5f,
                   .seed = seed},
                  s.sampleRate);
}

// Brings a note into [lo, lo + 12) by octaves.
int IntoRange(int midi, int lo) {
  while (midi < lo) midi += 12;
  while (midi >= lo + 12) midi -= 12;
  return midi;
}

std::vector<float> Finish(Score& s) {
  synth::AddRoom(s.out, 0.22f, true, s.sampleRate);
  synth::Normalize(s.out, 0.7f);
  return std::move(s.out);
}

}  // namespace

std::vector<float> RenderMarimbaTrack(int sampleRate) {
  constexpr int kBars = 8;
  Score s(sampleRate, 90.0, kBars * 4);
  // I vi IV V I vi ii V: the last bar leads back to the first.
  const std::array<int, kBars> roots = {48, 45, 41, 43, 48, 45, 38, 43};
  const std::array<bool, kBars> minor = {false, true, false, false, false, true, true, false};
  const std::array<std::vector<Note>, kBars> melody = {{
      {{0, 76}, {1.5f, 79}, {2, 76}, {3, 74}},
      {{0, 72}, {1, 76}, {2, 81}},
      {{0, 81}, {1, 79}, {1.5f, 77}, {2, 76}, {3, 77}},
      {{0, 79}, {2, 74}, {3, 71}},
      {{0, 72}, {0.5f, 76}, {1, 79}, {2, 84}, {3, 83}},
      {{0, 81}, {1, 79}, {2, 76}, {3, 72}},
      {{0, 74}, {1, 77}, {2, 81}, {3, 79}},
      {{0, 79}, {1, 77}, {2, 74}, {3.5f, 71}},
  }};
  // Chord tones by eighth: root, fifth, third, fifth, octave, fifth, third, fifth.
  const std::array<int, 8> pattern = {0, 2, 1, 2, 3, 2, 1, 2};

  for (int bar = 0; bar < kBars; ++bar) {
    const double b0 = bar * 4.0;
    const int third = minor[bar] ? 3 : 4;
    const std::array<int, 4> tones = {0, third, 7, 12};
    const int arpBase = IntoRange(roots[bar], 55);
    for (int e = 0; e < 8; ++e)
      Marimba(s, b0 + e * 0.5, arpBase + tones[pattern[e]], e % 4 == 0 ? 0.32f : 0.24f);
    const int bass = IntoRange(roots[bar], 36);
    Marimba(s, b0, bass, 0.55f);
    Marimba(s, b0 + 2, bass + (bar % 2 ? 7 : 0), 0.42f);
    for (const Note& n : melody[bar]) Marimba(s, b0 + n.beat, n.midi, 0.45f);
  }
  return Finish(s);
}

std::vector<float> RenderGuitarTrack(int sampleRate) {
  constexpr int kBars = 8;
  Score s(sampleRate, 76.0, kBars * 4);
  // G D Em C G D C D, voiced as open chords from the low string up.
  const std::array<int, 5> g = {43, 50, 55, 59, 67}, d = {42, 50, 57, 62, 66}, em = {40, 47, 55, 59, 64},
                           c = {48, 52, 55, 60, 64};
  const std::array<const std::array<int, 5>*, kBars> chords = {&g, &d, &em, &c, &g, &d, &c, &d};
  const std::array<std::vector<Note>, kBars> melody = {{
      {{0, 71}, {1, 74}, {2, 79}},
      {{0, 78}, {1.5f, 76}, {2, 74}},
      {{0, 76}, {1, 79}, {2, 83}, {3, 79}},
      {{0, 76}, {2, 72}},
      {{0, 74}, {1, 79}, {2, 78}, {3, 79}},
      {{0, 81}, {2, 78}},
      {{0, 79}, {1, 76}, {2, 72}, {3, 74}},
      {{0, 78}, {1, 76}, {2, 74}, {3, 72}},
  }};
  // A picking pattern by eighth: bass, high, alternate bass, top, ...
  const std::array<int, 8> pick = {0, 3, 1, 4, 0, 2, 1, 3};

  uint32_t seed = 1;
  for (int bar = 0; bar < kBars; ++bar) {
    const double b0 = bar * 4.0;
    const auto& chord = *chords[bar];
    for (int e = 0; e < 8; ++e) {
      const int string = pick[e];
      Guitar(s, b0 + e * 0.5, chord[string], string < 2 ? 0.5f : 0.3f, seed++);
    }
    for (const Note& n : melody[bar]) Kalimba(s, b0 + n.beat, n.midi, 0.38f);
  }
  return Finish(s);
}

}  // namespace ws::music
