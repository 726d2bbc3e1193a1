#pragma once
// The base of the popups (settings, rating, offers, shop ...): a screen that
// runs its notices when shown and hidden, with the shared show and hide
// animations (the panel scales in with an overshoot while its group and the
// dimmed background fade; input is held off while they run).
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/ScreenUI.h"

namespace ws {

class CanvasGroup;
class Image;
class RectTransform;

class PopupUI : public Component, public ScreenUI {
 public:
  Callback<> OnShown;
  Callback<> OnHidden;

  SceneObject& ScreenObject() const override { return sceneObject(); }
  // Activates the popup, then runs OnShown; a hide under way is dropped.
  void Show() override;
  // Deactivates the popup at once, then runs OnHidden (popups with the hide
  // animation hide through PlayHideAnimation instead).
  void Hide() override;

  // Activates the popup; the panel scales 0.8 -> 1 over 0.4 s (out-back), the
  // group fades in over 0.2 s and takes input once opaque, the background
  // fades from 0 to `backgroundOpacity` over 0.2 s. Null parts are skipped.
  void PlayShowAnimation(RectTransform* rectTransform, CanvasGroup* canvasGroup, Image* backgroundImage,
                         float backgroundOpacity);
  // The panel scales 1 -> 0.85 over 0.2 s (out-back), then the popup is
  // deactivated, takes input again and runs OnHidden; the group fades out
  // over 0.12 s and the background from 0.75 to 0 over 0.12 s. It shows
  // until then. A second call while it plays does nothing.
  void PlayHideAnimation(RectTransform* rectTransform, CanvasGroup* canvasGroup, Image* backgroundImage);
  // The hide animation is playing.
  bool IsHiding() const { return hiding_; }

 private:
  bool hiding_ = false;
};

}  // namespace ws
