/*
 * Checks the settings popup against shared state: the option flags, the flushed settings and the
 * current browser. Showing the popup brings its on and off objects in line with the flags. A
 * toggle flips its flag, swaps the two objects, saves at once and reports the new value if a
 * callback is set. The link buttons build an address from the view's links and hand it to the
 * browser, which here just records it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../progress/ProgressFixture.h"
#include "economy/SettingView.h"
#include "engine/Browser.h"
#include "engine/Scene.h"
#include "engine/SystemInfo.h"
#include "engine/ui/Text.h"

namespace ws {
namespace {

struct RecordingBrowser final : Browser {
  std::vector<std::string> opened;
  // Copies the address, since a string_view may refer to text that is gone after the call.
  void OpenURL(std::string_view address) override { opened.emplace_back(address); }
};

class SettingViewTest : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    Launch();
    // Registers a member of this fixture globally, so TearDown has to unregister it before the
    // fixture is destroyed.
    Browser::SetCurrent(&browser);
    SceneObject& root = scene.CreateObject("SettingView");
    root.SetActive(false);  // a popup wakes when first shown
    view = &root.AddComponent<SettingView>();
    auto child = [&](const char* name) { return &scene.CreateObject(name, &root.transform()); };
    view->objectMusicEnabled = child("musicOn");
    view->objectMusicDisabled = child("musicOff");
    view->objectSoundEnabled = child("soundOn");
    view->objectSoundDisabled = child("soundOff");
    view->objectVibrateEnabled = child("vibrateOn");
    view->objectVibrateDisabled = child("vibrateOff");
    view->textVersion = &child("version")->AddComponent<Text>();
    // The store address ends in "id=" so that the package identifier can be appended directly.
    view->links = {.appVersion = "1.4",
                   .packageIdentifier = "com.example.game",
                   .storeAppDetailsAddress = "market://details?id=",
                   .privacyPolicyAddress = "https://example.com/privacy"};
  }
  void TearDown() override {
    Browser::SetCurrent(nullptr);
    ProgressFixture::TearDown();
  }

  RecordingBrowser browser;
  Scene scene{clock};
  SettingView* view = nullptr;
};

TEST_F(SettingViewTest, TheVersionLineJoinsVersionAndGraphicsInterface) {
  view->Show();
  EXPECT_EQ(view->textVersion->text, "v1.4-" + SystemInfo::graphicsDeviceType);
}

TEST_F(SettingViewTest, SwitchesShowTheirFlagAndReportTheNewValue) {
  // Set before Show, which brings the objects in line with the flags; the other flags stay on, so
  // both states are seen in one showing.
  OptionSetting::musicEnabled = false;
  view->Show();
  EXPECT_FALSE(view->objectMusicEnabled->activeSelf());
  EXPECT_TRUE(view->objectMusicDisabled->activeSelf());
  EXPECT_TRUE(view->objectSoundEnabled->activeSelf());
  EXPECT_FALSE(view->objectSoundDisabled->activeSelf());

  std::vector<bool> music, sound;
  view->OnMusicChanged = [&](bool on) { music.push_back(on); };
  view->OnSoundChanged = [&](bool on) { sound.push_back(on); };
  view->ToggleMusic();
  view->ToggleSound();
  view->ToggleVibrate();  // no notice set: nothing to run
  // Comparing whole vectors proves one notice per toggle, carrying the value after the flip: music
  // was off and reports true, sound was on and reports false.
  EXPECT_EQ(music, std::vector<bool>{true});
  EXPECT_EQ(sound, std::vector<bool>{false});
  EXPECT_TRUE(view->objectMusicEnabled->activeSelf());
  EXPECT_TRUE(view->objectSoundDisabled->activeSelf());
  EXPECT_TRUE(view->objectVibrateDisabled->activeSelf());
  EXPECT_FALSE(OptionSetting::vibrateEnabled);
  view->Hide();
  EXPECT_FALSE(view->IsShowing());
}

// A kill right after a switch is flipped keeps it: each toggle is one transaction.
TEST_F(SettingViewTest, EachSwitchIsSavedTheMomentItChanges) {
  view->Show();
  // A local reference lets the lambdas capture just the view instead of the whole fixture.
  SettingView& v = *view;
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"sound", [&v] { v.ToggleSound(); }},
      {"music", [&v] { v.ToggleMusic(); }},
      {"vibrate", [&v] { v.ToggleVibrate(); }}};
  for (const auto& [key, toggle] : cases) {
    SCOPED_TRACE(key);
    const int flushes = settings.flushCount();
    toggle();
    // Exactly one more flush: none would lose the change on a kill, and two would mean it was not
    // saved as one step.
    EXPECT_EQ(settings.flushCount(), flushes + 1);
    // The switch starts on, so the first toggle stores 0 and the second, below, brings back 1.
    EXPECT_EQ(settings.flushed().at(key), StoredValue(0));
    toggle();
    EXPECT_EQ(settings.flushed().at(key), StoredValue(1));
  }
}

TEST_F(SettingViewTest, LinksOpenTheStorePageAndThePrivacyPolicy) {
  // The popup was never shown here: the links work without it.
  view->ButtonClicked_RateUs();
  view->ManageExistingPrivacySettings();  // no advert service: not a GDPR region
  view->ShowPrivacyPolicy();
  // The privacy page is expected twice, because the consent button falls back to it when there is
  // no consent form to show.
  EXPECT_EQ(browser.opened, (std::vector<std::string>{"market://details?id=com.example.game",
                                                     "https://example.com/privacy", "https://example.com/privacy"}));
  view->links.packageIdentifier.clear();
  view->ButtonClicked_RateUs();  // logged, nothing opened
  EXPECT_EQ(browser.opened.size(), 3u);
}

}  // namespace
}  // namespace ws
