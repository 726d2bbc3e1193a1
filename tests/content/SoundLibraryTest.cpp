/*
 * Checks the clips that SoundLibrary::Build makes: they can be found by name, are audible and in
 * range, and come out the same on a second build. One-shots must end on silence, while loops and
 * music must run from their last sample into their first without a jump. The tests share one
 * read-only library through Library(), and ExpectSeamless relies on Rms to tell a steady loop from
 * one with faded ends.
 */
#include "content/sound/SoundLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace ws {
namespace {

const SoundLibrary& Library() {
  // A local static is built on the first call and kept for the rest of the run, so the clips are
  // not made again for each test.
  static const SoundLibrary lib = SoundLibrary::Build();
  return lib;
}

// Root mean square of `count` samples starting at `from`; samples of 0.5 and -0.5 give 0.5. The
// span must lie within the clip and `count` must be above zero, as the sum is divided by it.
float Rms(const AudioClip& c, int from, int count) {
  double sum = 0;
  for (int i = from; i < from + count; ++i) sum += double(c.SampleAt(i)) * c.SampleAt(i);
  return static_cast<float>(std::sqrt(sum / count));
}

TEST(SoundLibrary, EveryNamedClipExistsSoundsAndStaysInRange) {
  const std::vector<std::string> names = {
      "sfx_coin",     "sfx_coin_unlock", "sfx_claim_coin", "button",      "sfx_star_1",   "sfx_star_2",
      "sfx_star_3",   "sfx_open",        "sfx_completed",  "loop_chisel", "loop_sanding", "loop_sponge", "loop_spray",
      "loop_router",  "loop_laser",      "loop_peel",      "sfx_paper_stick"};
  for (const auto& name : names) {
    auto clip = Library().Get(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->channels(), 1) << name << ": panned sounds need mono";
    EXPECT_GT(clip->length(), 0.05f) << name;
    float peak = 0;
    for (float v : clip->floatData()) {
      // This has to come before the peak is taken: std::max(peak, NaN) keeps the old peak, so a
      // NaN would slip past the range check below.
      ASSERT_TRUE(std::isfinite(v)) << name;
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_GT(Rms(*clip, 0, clip->samples()), 0.01f) << name << " is silent";
  }
  EXPECT_EQ(Library().Get("sfx_star_4"), nullptr);
}

TEST(SoundLibrary, OneShotsEndOnSilence) {
  for (const auto& clip : Library().effects()) {
    // A sound that stops away from zero clicks as the output drops to silence, so the last sample
    // has a much tighter limit than the first.
    EXPECT_LT(std::abs(clip->SampleAt(clip->samples() - 1)), 1e-3f) << clip->name;
    EXPECT_LT(std::abs(clip->SampleAt(0)), 0.05f) << clip->name << " starts with a click";
  }
}

// A loop is seamless when the step from its last sample to its first is no
// larger than steps inside it, and neither end is faded out.
void ExpectSeamless(const AudioClip& clip) {
  const int n = clip.samples();
  float maxStep = 0;
  for (int i = 1; i < n; ++i) maxStep = std::max(maxStep, std::abs(clip.SampleAt(i) - clip.SampleAt(i - 1)));
  EXPECT_LE(std::abs(clip.SampleAt(0) - clip.SampleAt(n - 1)), maxStep) << clip.name;
  // Step size right at the join versus nearby: for tonal loops this catches a phase jump.
  float nearby = 0;
  // The 200 samples on either side of the join give a tighter bound than the whole clip, where one
  // loud burst could excuse a large jump. The clip must be longer than that.
  for (int i = n - 200; i < n - 1; ++i) nearby = std::max(nearby, std::abs(clip.SampleAt(i + 1) - clip.SampleAt(i)));
  for (int i = 1; i < 200; ++i) nearby = std::max(nearby, std::abs(clip.SampleAt(i) - clip.SampleAt(i - 1)));
  // With a largest nearby step of 0.02, the join may step by at most 0.021.
  EXPECT_LE(std::abs(clip.SampleAt(0) - clip.SampleAt(n - 1)), nearby * 1.05f) << clip.name;
  // A fiftieth of a second in samples, for example 882 at 44100 Hz. Each end must keep more than a
  // fifth of the clip's overall loudness.
  const int window = clip.frequency() / 50;
  const float whole = Rms(clip, 0, n);
  EXPECT_GT(Rms(clip, 0, window), 0.2f * whole) << clip.name << " fades in at the start";
  EXPECT_GT(Rms(clip, n - window, window), 0.2f * whole) << clip.name << " fades out at the end";
}

TEST(SoundLibrary, LoopsAndMusicJoinWithoutASeam) {
  ASSERT_EQ(Library().loops().size(), 7u);
  for (const auto& clip : Library().loops()) ExpectSeamless(*clip);
  ASSERT_GE(Library().music().size(), 2u);
  for (const auto& clip : Library().music()) {
    EXPECT_GE(clip->length(), 18.0f) << clip->name;
    EXPECT_LE(clip->length(), 32.0f) << clip->name;
    ExpectSeamless(*clip);
  }
}

TEST(SoundLibrary, EveryBuildGivesTheSameSamples) {
  const SoundLibrary again = SoundLibrary::Build();
  for (const auto* list : {&Library().effects(), &Library().loops(), &Library().music()})
    for (const auto& clip : *list) {
      auto other = again.Get(clip->name);
      ASSERT_NE(other, nullptr);
      // The ranges form also compares lengths, so a clip that is merely a shorter copy fails.
      EXPECT_TRUE(std::ranges::equal(clip->floatData(), other->floatData())) << clip->name;
    }
}

TEST(SoundLibrary, NamesAreUnique) {
  std::vector<std::string> names;
  for (const auto* list : {&Library().effects(), &Library().loops(), &Library().music()})
    for (const auto& clip : *list) names.push_back(clip->name);
  // adjacent_find sees only neighbours, so the names are sorted first to bring duplicates
  // together.
  std::ranges::sort(names);
  EXPECT_EQ(std::ranges::adjacent_find(names), names.end());
}

}  // namespace
}  // namespace ws
