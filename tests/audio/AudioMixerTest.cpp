/*
 * Checks how volume levels in decibels become linear gains, and how named parameters drive the
 * gain of the mixer's groups. A value goes in through SetFloat and is seen again through GetFloat
 * and GroupGain, while a version number shows whether anything changed. Refused calls must leave
 * both value and version alone.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ws {
namespace {

TEST(AudioMixer, DecibelsToGain) {
  // Gain is 10^(dB/20), so -20 gives 0.1. The range ends at both sides: -200 is silent just as -80
  // is, and 60 gives no more than the 10 of 20 dB.
  struct Case {
    float db, gain;
  } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {-80, 0}, {-200, 0}, {20, 10}, {60, 10}};
  for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DbToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
}

TEST(AudioMixer, DefaultGroupsExposeTheirVolumes) {
  auto mixer = AudioMixer::CreateDefault();
  ASSERT_NE(mixer->FindGroup("Music"), nullptr);
  ASSERT_NE(mixer->FindGroup("Effect"), nullptr);

  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -80));
  EXPECT_TRUE(mixer->SetFloat("EffectVolume", -12));
  float db = 1;
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
  EXPECT_EQ(db, -80);
  // Compared exactly: the formula alone would give 0.0001 at -80, so the bottom of the range must
  // be treated as true silence.
  EXPECT_EQ(mixer->GroupGain(mixer->FindGroup("Music")), 0);
  ASSERT_TRUE(mixer->GetFloat("EffectVolume", db));
  EXPECT_EQ(db, -12);
  EXPECT_EQ(mixer->GroupGain(nullptr), 1) << "a source without a group plays at unity";
}

TEST(AudioMixer, RejectsUnknownNamesAndNaNWithoutChange) {
  auto mixer = AudioMixer::CreateDefault();
  mixer->SetFloat("MusicVolume", -10);
  // Taken after the valid change, so that only the refused calls below could move it.
  const unsigned version = mixer->version();
  float db = 0;
  EXPECT_FALSE(mixer->SetFloat("Music", -80)) << "a group name is not a parameter";
  EXPECT_FALSE(mixer->GetFloat("MasterVolume", db));
  EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
  EXPECT_EQ(mixer->version(), version);
  mixer->GetFloat("MusicVolume", db);
  EXPECT_EQ(db, -10);

  mixer->SetFloat("MusicVolume", -1000);
  mixer->GetFloat("MusicVolume", db);
  EXPECT_EQ(db, -80) << "levels are clamped to the mixer's range";
}

}  // namespace
}  // namespace ws
