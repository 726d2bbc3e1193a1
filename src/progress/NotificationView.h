#pragma once
// The notice banner ("NOT ENOUGH COINS" ...): pops in, lifts and fades.
#include <string>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenUI.h"
#include "engine/ui/Text.h"
#include "util/SingletonComponent.h"

namespace ws {

class NotificationView : public SingletonComponent<NotificationView>, public ScreenUI {
 public:
  NotificationView() { dontDestroyOnLoad = false; }

  Handle<CanvasGroup> canvasGroup;
  // The banner; its object is switched on while a message shows.
  Handle<RectTransform> rectTransform;
  Handle<Text> textMessage;
  float startScale = 0.5f;
  float scaleDuration = 0.35f;  // seconds
  float liftDelay = 0.1f;       // seconds after the pop-in
  float lifeDuration = 0.5f;    // seconds of lift and fade-out
  float liftDistance = 100;     // canvas units

  // Shows the banner with `message`, restarting the animation if one runs.
  void Show(const std::string& message);
  using ScreenUI::Show;

  // A screen while its banner shows.
  SceneObject& ScreenObject() const override { return sceneObject(); }
  std::string ScreenName() const override { return "NotificationView"; }
  bool IsShowing() const override {
    return rectTransform && rectTransform->sceneObject().activeInHierarchy();
  }
  void Dump(nlohmann::ordered_json& out) const override {
    if (textMessage) out["message"] = textMessage->text;
  }
  // The banner's resting anchored position, taken when first shown.
  Vector2 startPostiion{0};

  void OnDestroy() override;

 private:
  void StopAnimations();
  bool started_ = false;
  Tween scaleTween_, fadeInTween_, liftTween_, fadeOutTween_;
};

}  // namespace ws
