/*
 * Follows saved progress through an app's life: a handler loads the record as it wakes, saves on
 * pause and quit, and does nothing on resume. The fixture adds a fake vibration device and a scene
 * to the shared in-memory store and clock, which must be installed before a handler is added,
 * because waking already reads them. The last test covers a button that flips the vibration flag,
 * writes it to the store at once and keeps its picture in step.
 */
#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "engine/Haptics.h"
#include "engine/Scene.h"
#include "progress/ButtonVibration.h"
#include "progress/SerializeEventHandler.h"

namespace ws {
namespace {

// Counts Cancel calls and ignores requests to vibrate. Clearing `initialized` imitates a device
// whose haptics are not ready.
class FakeHaptics final : public Haptics {
 public:
  bool initialized = true;
  int cancels = 0;
  bool IsInitialized() const override { return initialized; }
  void Cancel() override { ++cancels; }
  void Vibrate(int64_t) override {}
  void VibratePattern(std::span<const int64_t>, int) override {}
};

class LifecycleTest : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    Haptics::SetCurrent(&haptics);
  }
  void TearDown() override {
    // Undone in reverse order of SetUp. The registered pointer refers to a member of this fixture,
    // so it must be cleared before the fixture goes.
    Haptics::SetCurrent(nullptr);
    ProgressFixture::TearDown();
  }
  // The handler wakes inside AddComponent, so the record is loaded by the time this returns, with
  // no scene step.
  SerializeEventHandler& AddHandler() {
    return scene.CreateObject("SerializeEventHandler").AddComponent<SerializeEventHandler>();
  }

  FakeHaptics haptics;
  // Takes the base class's clock, which is already built at this point.
  Scene scene{clock};
};

TEST_F(LifecycleTest, WakingLoadsTheRecordAndSurvivesSceneChanges) {
  SerializeEventHandler& h = AddHandler();
  EXPECT_TRUE(UserData::IsLoaded());
  EXPECT_EQ(h.userData, UserData::current.get());
  EXPECT_TRUE(h.sceneObject().dontDestroyOnLoad);
  EXPECT_TRUE(h.saveData);
  // A second handler does not load again.
  AddHandler();
  EXPECT_EQ(UserData::current->sessionCount, 1);
}

TEST_F(LifecycleTest, PauseSavesThenStopsVibration) {
  AddHandler();
  UserData::current->money = 321;
  OptionSetting::soundEnabled = false;
  scene.SendApplicationPause(true);
  EXPECT_EQ(haptics.cancels, 1);
  // The record flushes, then the final flush covers the flags.
  EXPECT_EQ(settings.flushCount(), 2);
  // Looks in the flushed values, which shows the text was really pushed out, and stops here if it
  // is missing because at() would throw.
  ASSERT_TRUE(settings.flushed().contains("user_data"));
  EXPECT_NE(std::get<std::string>(settings.flushed().at("user_data")).find("\"money\":321"), std::string::npos);
  EXPECT_EQ(std::get<int32_t>(settings.flushed().at("sound")), 0);
  EXPECT_EQ(std::get<int32_t>(settings.flushed().at("music")), 1);

  // With haptics not ready, a second pause must leave the count at 1.
  haptics.initialized = false;
  scene.SendApplicationPause(true);
  EXPECT_EQ(haptics.cancels, 1);
}

TEST_F(LifecycleTest, ResumeDoesNothingAndQuitSaves) {
  AddHandler();
  UserData::current->money = 5;
  scene.SendApplicationPause(false);
  EXPECT_EQ(settings.flushCount(), 0);
  EXPECT_FALSE(settings.HasKey("user_data"));
  EXPECT_EQ(haptics.cancels, 0);

  scene.SendApplicationQuit();
  EXPECT_EQ(settings.flushCount(), 2);
  // Launch drops the record in memory and reads the store, so the 5 can come only from what
  // quitting saved.
  EXPECT_EQ(Launch().money, 5);
}

TEST_F(LifecycleTest, VibrationButtonShowsTheSwitchInForceAndSavesEachToggleAtOnce) {
  settings.SetInt("vibrate", 0);
  OptionSetting::Initialize();
  std::vector<std::string> shown;
  SceneObject& panel = scene.CreateObject("panel");
  // Hidden while the button is set up, so its pictures and callback are in place before it first
  // shows. That is why the first picture also reaches `shown`.
  panel.SetActive(false);
  auto& button = panel.AddComponent<ButtonVibration>();
  button.spriteOn = "icon_vibrate_on";
  button.spriteOff = "icon_vibrate_off";
  button.onImageChanged = [&](const std::string& s) { shown.push_back(s); };
  panel.SetActive(true);
  EXPECT_FALSE(OptionSetting::vibrateEnabled);
  EXPECT_EQ(button.image, "icon_vibrate_off");

  button.Toggle();
  EXPECT_TRUE(OptionSetting::vibrateEnabled);
  EXPECT_EQ(button.image, "icon_vibrate_on");
  // Kept the moment it changes, not at the next save sequence.
  EXPECT_EQ(settings.flushed().at("vibrate"), StoredValue(1));
  button.Toggle();
  EXPECT_EQ(button.image, "icon_vibrate_off");
  EXPECT_EQ(settings.flushed().at("vibrate"), StoredValue(0));
  // One entry for the first showing and one per toggle, with no repeats in between.
  EXPECT_EQ(shown, (std::vector<std::string>{"icon_vibrate_off", "icon_vibrate_on", "icon_vibrate_off"}));

  // Shown again (back from a level), it shows the switch in force.
  button.Toggle();
  panel.SetActive(false);
  panel.SetActive(true);
  EXPECT_EQ(button.image, "icon_vibrate_on");
  // Flipped by another control (the settings screen), it follows by the frame's end.
  OptionSetting::vibrateEnabled = false;
  // Changing the flag directly tells the button nothing, so a frame has to run before its picture
  // is compared.
  clock.Advance(1 / 60.0);
  scene.Step(1 / 60.f);
  EXPECT_EQ(button.image, "icon_vibrate_off");
}

}  // namespace
}  // namespace ws
