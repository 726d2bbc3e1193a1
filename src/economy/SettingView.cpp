/*
 * Shows the sound, music and vibration switches, opens the store and privacy pages, and builds the
 * panel that holds them. The state lives in OptionSetting and not in the view, so Show redraws the
 * switches to pick up changes made elsewhere. A toggle flips its flag, saves, redraws and then
 * tells its listener, in that order. The page addresses come from links, which Build sets, and
 * pass through Open, which refuses an empty one.
 */
#include "economy/SettingView.h"

#include "economy/PopupKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include "engine/Browser.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/SystemInfo.h"
#include "engine/ui/Text.h"
#include "progress/OptionSetting.h"
#include "services/AdsUtility.h"

namespace ws {
namespace {

// A switch is two objects on the same spot, and giving them opposite states keeps exactly one
// visible. Either may be missing.
void ShowPair(const Handle<SceneObject>& on, const Handle<SceneObject>& off, bool flag) {
  if (on) on->SetActive(flag);
  if (off) off->SetActive(!flag);
}

// An empty address is logged and dropped; with no current browser the call does nothing.
void Open(const std::string& address) {
  if (address.empty()) {
    log::warn("settings: no address is set for this link");
    return;
  }
  if (Browser* browser = Browser::Current()) browser->OpenURL(address);
}

}  // namespace

void SettingView::Awake() {
  // Needs links and textVersion from Build. A version of 1.2 gives "v1.2-" followed by the
  // graphics device type.
  if (textVersion) textVersion->text = "v" + links.appVersion + "-" + SystemInfo::graphicsDeviceType;
}

void SettingView::Show() {
  PopupUI::Show();
  PlayShowAnimation(mainRectTransform.Get(), canvasGroup.Get(), backgroundImage.Get(), kBackgroundOpacity);
  UpdateSwitches();
}

void SettingView::Hide() {
  PlayHideAnimation(mainRectTransform.Get(), canvasGroup.Get(), backgroundImage.Get());
  // The banner is requested here, so a way of closing that bypasses Hide would leave it out.
  AdsUtility::ShowCollapsibleBanner();
}

// Redraws all three pairs whichever one changed, so the toggles and Show can share it.
void SettingView::UpdateSwitches() {
  ShowPair(objectSoundEnabled, objectSoundDisabled, OptionSetting::soundEnabled);
  ShowPair(objectMusicEnabled, objectMusicDisabled, OptionSetting::musicEnabled);
  ShowPair(objectVibrateEnabled, objectVibrateDisabled, OptionSetting::vibrateEnabled);
}

void SettingView::ToggleSound() {
  OptionSetting::soundEnabled = !OptionSetting::soundEnabled;
  // Saved before the listener runs, so the choice is already stored whatever the listener does.
  OptionSetting::SaveNow();
  UpdateSwitches();
  if (OnSoundChanged) OnSoundChanged(OptionSetting::soundEnabled);
}

void SettingView::ToggleMusic() {
  OptionSetting::musicEnabled = !OptionSetting::musicEnabled;
  OptionSetting::SaveNow();
  UpdateSwitches();
  // The listener receives the new value, not the old one; with none set, the switch still saves
  // and redraws.
  if (OnMusicChanged) OnMusicChanged(OptionSetting::musicEnabled);
}

void SettingView::ToggleVibrate() {
  OptionSetting::vibrateEnabled = !OptionSetting::vibrateEnabled;
  OptionSetting::SaveNow();
  UpdateSwitches();
  if (OnVibrateChanged) OnVibrateChanged(OptionSetting::vibrateEnabled);
}

void SettingView::ButtonClicked_RateUs() {
  // Both parts are tested here because either one alone would make a non-empty address, pass the
  // check in Open and lead to a wrong page.
  if (links.storeAppDetailsAddress.empty() || links.packageIdentifier.empty()) {
    log::warn("settings: the store address or the package identifier is not set");
    return;
  }
  // The parts are joined with nothing between them, so the store address must end exactly where
  // the identifier begins: "?id=" and "a.b" give "?id=a.b".
  Open(links.storeAppDetailsAddress + links.packageIdentifier);
}

void SettingView::ManageExistingPrivacySettings() {
  // Outside the GDPR region there is no consent to manage, so the button falls back to the plain
  // policy page.
  if (!AdsUtility::IsGDPRRegion()) {
    ShowPrivacyPolicy();
    return;
  }
  // The result is ignored because nothing in this view depends on the consent given.
  AdsUtility::LoadAndShowCMPFlow([](bool, std::string) {});
}

void SettingView::ShowPrivacyPolicy() { Open(links.privacyPolicyAddress); }

void SettingView::Dump(nlohmann::ordered_json& out) const {
  out["version"] = textVersion ? textVersion->text : "";
}

namespace {

// One switch row: the label on the left, the on and off pills on the right.
std::pair<SceneObject*, SceneObject*> SwitchRow(Scene& scene, Transform& panel, std::string name, const char* key,
                                                const char* label, float y, Button*& button) {
  SceneObject& row = UiKit::MakeRect(scene, panel, name + "Row", {0.5f, 1}, {0, y}, {760, 130});
  SceneObject& left = UiKit::MakeRect(scene, row.transform(), "textName", {0, 0.5f}, {0, 0}, {420, 110});
  Text& text = UiKit::MakeLabel(scene, left.transform(), "Label", label, 58, Palette::kInk);
  text.alignment = TextAnchor::MiddleLeft;
  PopupKit::Localize(text, key);
  // name is moved away here, so this has to be its last use; the row's own name was built from it
  // earlier.
  button = &UiKit::MakeButton(scene, row.transform(), std::move(name), "", Palette::kCream, {1, 0.5f}, {0, 0},
                              {250, 110});
  SceneObject& on = PopupKit::Stretched(scene, button->transform(), "On");
  // The pills cover the whole button, so they are kept out of raycasts to let the tap reach it.
  UiKit::MakeRoundedImage(on, Palette::kTeal, 36).raycastTarget = false;
  UiKit::MakeLabel(scene, on.transform(), "Label", "ON", 50, Palette::kWhite);
  SceneObject& off = PopupKit::Stretched(scene, button->transform(), "Off");
  UiKit::MakeRoundedImage(off, PopupKit::kMuted, 36).raycastTarget = false;
  UiKit::MakeLabel(scene, off.transform(), "Label", "OFF", 50, Palette::kWhite);
  // On comes first, then off; the std::tie calls in Build depend on this order, and swapping it
  // would show each switch reversed.
  return {&on, &off};
}

}  // namespace

SettingView& SettingView::Build(Scene& scene, Transform& parent, const AppLinks& links) {
  PopupKit::Frame f = PopupKit::MakeFrame(scene, parent, "SettingView", {900, 1320}, "title_settings", "SETTINGS");
  auto& view = PopupKit::Attach(f, &SettingView::mainRectTransform);
  view.links = links;
  Transform& panel = f.panel->transform();
  PopupKit::HidesOnClick(PopupKit::CloseButton(scene, panel), view);
  Button* music = nullptr;
  Button* sound = nullptr;
  Button* vibrate = nullptr;
  // Rows sit 160 apart and are 130 tall, which leaves a gap of 30. SwitchRow also fills the button
  // pointer, so the click handlers can be added only after these calls.
  std::tie(view.objectMusicEnabled, view.objectMusicDisabled) =
      SwitchRow(scene, panel, "buttonMusic", "settings_music", "MUSIC", -230, music);
  std::tie(view.objectSoundEnabled, view.objectSoundDisabled) =
      SwitchRow(scene, panel, "buttonSound", "settings_sound", "SOUND", -390, sound);
  std::tie(view.objectVibrateEnabled, view.objectVibrateDisabled) =
      SwitchRow(scene, panel, "buttonVibrate", "settings_vibration", "VIBRATION", -550, vibrate);
  Handle<SettingView> h(&view);
  music->onClick.Add([h] { if (h) h->ToggleMusic(); });
  sound->onClick.Add([h] { if (h) h->ToggleSound(); });
  vibrate->onClick.Add([h] { if (h) h->ToggleVibrate(); });
  Button& rate = PopupKit::LabelButton(scene, panel, "buttonRateUs", "button_rate", "RATE US", Palette::kSun,
                                       {0.5f, 0}, {0, 370}, {620, 140});
  rate.onClick.Add([h] { if (h) h->ButtonClicked_RateUs(); });
  // White does not read on the sun's yellow.
  if (Transform* label = rate.transform().Find("Label")) label->sceneObject().GetComponent<Text>()->color = Palette::kInk;
  // Despite its label, this button goes through the region test, so in the GDPR region it opens
  // the consent flow instead of the policy.
  PopupKit::LabelButton(scene, panel, "buttonPrivacy", "settings_privacy", "PRIVACY POLICY", Palette::kTeal,
                        {0.5f, 0}, {0, 190}, {620, 140})
      .onClick.Add([h] { if (h) h->ManageExistingPrivacySettings(); });
  SceneObject& version = UiKit::MakeRect(scene, panel, "textVersion", {0.5f, 0}, {0, 70}, {700, 70});
  // Left empty because Awake writes the text.
  view.textVersion = &UiKit::MakeLabel(scene, version.transform(), "Label", "", 40, PopupKit::kMuted);
  return view;
}

}  // namespace ws
