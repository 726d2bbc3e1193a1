#pragma once
// The loading screen: a bar that fills while the game starts (and while an
// app-open advert comes up later). The start routine fills it in two eased
// steps, waits for the advert system, then either closes (first launch) or
// tries an app-open advert a few times before closing.
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/ScreenUI.h"

namespace ws {

class Scene;
class Transform;

class Image;
class Text;

class LoadingView : public Component, public ScreenUI {
 public:
  // The loading screen in the game's look under `parent` (a canvas's safe area), shown.
  static LoadingView& Build(Scene& scene, Transform& parent);

  static constexpr int kAppOpenTries = 16;
  static constexpr float kAppOpenRetrySeconds = 0.25f;  // real time
  static constexpr float kFirstLaunchCloseDelay = 0.5f;

  Handle<Image> imageFilled;
  Handle<Text> textLoading;
  Callback<> OnClose;
  // Set by OpenAsStartLoading, cleared by Open.
  bool startLoading = false;
  // Runs once when the start routine reaches its wait for the advert system:
  // the content made behind the screen is joined there. May be unset.
  std::function<void()> OnBarWaiting;
  // Asked each frame before OnBarWaiting: false while the content is still
  // being made in steps, so the bar waits for it frame by frame. May be unset.
  std::function<bool()> IsContentReady;

  SceneObject& ScreenObject() const override { return sceneObject(); }
  // Shows the screen and runs the start routine.
  void OpenAsStartLoading();
  // Shows the screen without the routine (an app-open advert coming up).
  void Open();
  // Hides it, fills the bar, raises OnClose.
  void Close();
  bool IsShowing() const override { return ScreenUI::IsShowing(); }
  // The bar, whether it is the start loading and the app-open tries made.
  void Dump(nlohmann::ordered_json& out) const override;

  int appOpenTries() const { return appOpenTries_; }

 private:
  Routine StartRoutine();
  Routine FillTo(float value, float seconds);
  void SetFill(float value);
  float Fill() const;
  int appOpenTries_ = 0;
};

}  // namespace ws
