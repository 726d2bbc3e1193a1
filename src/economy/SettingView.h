#pragma once
// The settings popup: music, sound and vibration switches, the version line,
// the rate-us link and the privacy entries.
#include <functional>
#include <string>
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "engine/ui/PopupUI.h"

namespace ws {

class Scene;
class Transform;

class Text;

// Where the links lead and what the version line reads; from the app's settings.
struct AppLinks {
  std::string appVersion;
  std::string packageIdentifier;
  // The store's app-details address, to which the package identifier is appended.
  std::string storeAppDetailsAddress;
  std::string privacyPolicyAddress;
};

class SettingView : public PopupUI {
 public:
  // The settings in the game's look under `parent` (a canvas's safe area), hidden.
  static SettingView& Build(Scene& scene, Transform& parent, const AppLinks& links);

  static constexpr float kBackgroundOpacity = 0.75f;

  Handle<SceneObject> objectSoundEnabled, objectSoundDisabled;
  Handle<SceneObject> objectMusicEnabled, objectMusicDisabled;
  Handle<SceneObject> objectVibrateEnabled, objectVibrateDisabled;
  Handle<Text> textVersion;
  std::function<void(bool)> OnSoundChanged;
  std::function<void(bool)> OnMusicChanged;
  std::function<void(bool)> OnVibrateChanged;
  Handle<RectTransform> mainRectTransform;
  Handle<CanvasGroup> canvasGroup;
  Handle<Image> backgroundImage;
  AppLinks links;

  // "v" + version + "-" + the graphics interface in use.
  void Awake() override;
  void Show() override;
  void Hide() override;
  void ToggleSound();
  void ToggleMusic();
  void ToggleVibrate();
  void ButtonClicked_RateUs();
  // Outside a GDPR region: the privacy policy; inside: the consent dialog.
  void ManageExistingPrivacySettings();
  void ShowPrivacyPolicy();
  void Dump(nlohmann::ordered_json& out) const override;

 private:
  void UpdateSwitches();
};

}  // namespace ws
