#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "engine/Scene.h"
#include "progress/ButtonVibration.h"

namespace ws {
namespace {

// The switch shows what is in force: the stored value lags until the next
// save, and the settings screen flips the same flag behind the button's back.
class ButtonVibrationTest : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    settings.SetInt(OptionSetting::kVibrateKey, 1);
    OptionSetting::Initialize();
    SceneObject& o = scene.CreateObject("buttonVibration");
    o.SetActive(false);
    button = &o.AddComponent<ButtonVibration>();
    button->spriteOn = "vibrate_on";
    button->spriteOff = "vibrate_off";
  }
  void Frame() {
    sceneClock.Advance(1 / 60.0);
    scene.Step(1 / 60.f);
  }
  ManualClock sceneClock;
  Scene scene{sceneClock};
  ButtonVibration* button = nullptr;
};

TEST_F(ButtonVibrationTest, ShowsTheSwitchInForceNotTheStoredOne) {
  OptionSetting::vibrateEnabled = false;  // switched off, not saved yet
  button->sceneObject().SetActive(true);
  EXPECT_EQ(button->image, "vibrate_off");
  button->Toggle();
  EXPECT_TRUE(OptionSetting::vibrateEnabled);
  EXPECT_EQ(button->image, "vibrate_on");
  OptionSetting::vibrateEnabled = false;  // the settings screen's switch
  Frame();
  EXPECT_EQ(button->image, "vibrate_off");
}

}  // namespace
}  // namespace ws
