#include "economy/SettingView.h"

#include "engine/Browser.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/SystemInfo.h"
#include "engine/ui/Text.h"
#include "progress/OptionSetting.h"
#include "services/AdsUtility.h"

namespace ws {
namespace {

void ShowPair(const Handle<SceneObject>& on, const Handle<SceneObject>& off, bool flag) {
  if (on) on->SetActive(flag);
  if (off) off->SetActive(!flag);
}

void Open(const std::string& address) {
  if (address.empty()) {
    log::warn("settings: no address is set for this link");
    return;
  }
  if (Browser* browser = Browser::Current()) browser->OpenURL(address);
}

}  // namespace

void SettingView::Awake() {
  if (textVersion) textVersion->text = "v" + links.appVersion + "-" + SystemInfo::graphicsDeviceType;
}

void SettingView::Show() {
  PopupUI::Show();
  PlayShowAnimation(mainRectTransform.Get(), canvasGroup.Get(), backgroundImage.Get(), kBackgroundOpacity);
  UpdateSwitches();
}

void SettingView::Hide() {
  PlayHideAnimation(mainRectTransform.Get(), canvasGroup.Get(), backgroundImage.Get());
  AdsUtility::ShowCollapsibleBanner();
}

void SettingView::UpdateSwitches() {
  ShowPair(objectSoundEnabled, objectSoundDisabled, OptionSetting::soundEnabled);
  ShowPair(objectMusicEnabled, objectMusicDisabled, OptionSetting::musicEnabled);
  ShowPair(objectVibrateEnabled, objectVibrateDisabled, OptionSetting::vibrateEnabled);
}

void SettingView::ToggleSound() {
  OptionSetting::soundEnabled = !OptionSetting::soundEnabled;
  OptionSetting::SaveNow();
  UpdateSwitches();
  if (OnSoundChanged) OnSoundChanged(OptionSetting::soundEnabled);
}

void SettingView::ToggleMusic() {
  OptionSetting::musicEnabled = !OptionSetting::musicEnabled;
  OptionSetting::SaveNow();
  UpdateSwitches();
  if (OnMusicChanged) OnMusicChanged(OptionSetting::musicEnabled);
}

void SettingView::ToggleVibrate() {
  OptionSetting::vibrateEnabled = !OptionSetting::vibrateEnabled;
  OptionSetting::SaveNow();
  UpdateSwitches();
  if (OnVibrateChanged) OnVibrateChanged(OptionSetting::vibrateEnabled);
}

void SettingView::ButtonClicked_RateUs() {
  if (links.storeAppDetailsAddress.empty() || links.packageIdentifier.empty()) {
    log::warn("settings: the store address or the package identifier is not set");
    return;
  }
  Open(links.storeAppDetailsAddress + links.packageIdentifier);
}

void SettingView::ManageExistingPrivacySettings() {
  if (!AdsUtility::IsGDPRRegion()) {
    ShowPrivacyPolicy();
    return;
  }
  AdsUtility::LoadAndShowCMPFlow([](bool, std::string) {});
}

void SettingView::ShowPrivacyPolicy() { Open(links.privacyPolicyAddress); }

void SettingView::Dump(nlohmann::ordered_json& out) const {
  out["version"] = textVersion ? textVersion->text : "";
}

}  // namespace ws
