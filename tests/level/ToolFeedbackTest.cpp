#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Haptics.h"
#include "level/ToolFeedback.h"
#include "progress/OptionSetting.h"

namespace ws {
namespace {

// What the haptics facility was asked, in order: "pattern" (repeating from 0) or "cancel".
class RecordingHaptics final : public Haptics {
 public:
  bool IsInitialized() const override { return true; }
  void Cancel() override { calls.push_back("cancel"); }
  void Vibrate(int64_t ms) override { calls.push_back("pulse " + std::to_string(ms)); }
  void VibratePattern(std::span<const int64_t> pattern, int repeat) override {
    calls.push_back("pattern " + std::to_string(pattern.size()) + " from " + std::to_string(repeat));
  }
  std::vector<std::string> calls;
};

class ToolBuzzTest : public ::testing::Test {
 protected:
  void SetUp() override { Haptics::SetCurrent(&haptics); }
  void TearDown() override {
    Haptics::SetCurrent(nullptr);
    OptionSetting::vibrateEnabled = true;
  }
  RecordingHaptics haptics;
  ToolFeedback feedback;
};

// Held in the work for a second, the router buzzes once, continuously, and the
// buzz ends a little after the last frame that asked for it.
TEST_F(ToolBuzzTest, OneRepeatingBuzzWhileHeldCancelledShortlyAfter) {
  for (int frame = 0; frame < 60; ++frame) {
    feedback.Buzz();
    feedback.Update(1.0f / 60);
  }
  EXPECT_EQ(haptics.calls, (std::vector<std::string>{"pattern 5 from 0"}));
  EXPECT_TRUE(feedback.isBuzzing);
  feedback.Update(1.0f / 60);
  EXPECT_TRUE(feedback.isBuzzing) << "it outlasts the last call by buzzSeconds";
  for (int frame = 0; frame < 2; ++frame) feedback.Update(1.0f / 60);
  EXPECT_FALSE(feedback.isBuzzing);
  EXPECT_EQ(haptics.calls, (std::vector<std::string>{"pattern 5 from 0", "cancel"}));
  feedback.Update(1.0f / 60);
  EXPECT_EQ(haptics.calls.size(), 2u) << "cancelled once";

  feedback.Buzz();
  EXPECT_EQ(haptics.calls.back(), "pattern 5 from 0") << "a new contact buzzes again";
}

// A tool that stops or goes away leaves no buzz running; with vibration off it never buzzes.
TEST_F(ToolBuzzTest, StopReleaseAndTheSettingEndOrForbidTheBuzz) {
  feedback.Buzz();
  feedback.Stop();
  EXPECT_FALSE(feedback.isBuzzing);
  feedback.Buzz();
  feedback.Release();
  EXPECT_EQ(haptics.calls, (std::vector<std::string>{"pattern 5 from 0", "cancel", "pattern 5 from 0", "cancel"}));

  haptics.calls.clear();
  OptionSetting::vibrateEnabled = false;
  for (int frame = 0; frame < 10; ++frame) {
    feedback.Buzz();
    feedback.Update(1.0f / 60);
  }
  feedback.Stop();
  EXPECT_TRUE(haptics.calls.empty());
}

}  // namespace
}  // namespace ws
