/*
 * Checks how three static on/off flags are read from stored integers and written back. Initialize
 * has to run again after each change to the store for the flags to follow it.
 */
#include <gtest/gtest.h>

#include "ProgressFixture.h"

namespace ws {
namespace {

using OptionSettingTest = ProgressFixture;

TEST_F(OptionSettingTest, FlagIsOnOnlyForAStoredOneOrNothing) {
  struct Case {
    std::optional<int32_t> stored;
    bool on;
  } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const Case& c : cases) {
    // Clears the previous case's keys. Assigning into the same object keeps the pointer that SetUp
    // registered valid.
    settings = MemoryStoredSettings();
    if (c.stored) {
      settings.SetInt("music", *c.stored);
      settings.SetInt("sound", *c.stored);
      settings.SetInt("vibrate", *c.stored);
    }
    OptionSetting::Initialize();
    EXPECT_EQ(OptionSetting::musicEnabled, c.on) << c.stored.value_or(-99);
    EXPECT_EQ(OptionSetting::soundEnabled, c.on);
    EXPECT_EQ(OptionSetting::vibrateEnabled, c.on);
  }
  // Each flag has its own key.
  settings = MemoryStoredSettings();
  settings.SetInt("sound", 0);
  OptionSetting::Initialize();
  EXPECT_TRUE(OptionSetting::musicEnabled);
  EXPECT_FALSE(OptionSetting::soundEnabled);
  EXPECT_TRUE(OptionSetting::vibrateEnabled);
}

TEST_F(OptionSettingTest, SaveWritesOneOrZeroWithoutFlushing) {
  OptionSetting::musicEnabled = false;
  OptionSetting::soundEnabled = true;
  OptionSetting::vibrateEnabled = false;
  OptionSetting::Save();
  // The fallback 7 is neither 0 nor 1, so a key that was not written fails the check instead of
  // passing by chance.
  EXPECT_EQ(settings.GetInt("music", 7), 0);
  EXPECT_EQ(settings.GetInt("sound", 7), 1);
  EXPECT_EQ(settings.GetInt("vibrate", 7), 0);
  // Save leaves the flush to its caller.
  EXPECT_EQ(settings.flushCount(), 0);
}

}  // namespace
}  // namespace ws
