#pragma once
// The daily bonus's entrance: the ribbon grows, rises and fades in, the
// countdown fades in, the ladder's rows rise one after another, then the
// buttons; the blocker holds taps off until the buttons are in place.
#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/StagedEntrance.h"

namespace ws {

class CanvasGroup;
class RectTransform;
class Text;

class DailyBonusAnimation : public Component {
 public:
  Handle<SceneObject> blocker;
  // The ribbon.
  Handle<CanvasGroup> ribbonCanvasGroup;
  Vector3 ribbonStartScale{0.6f, 0.6f, 1};
  float ribbonScaleDuration = 1, ribbonScaleDelay = 0;
  Ease ribbonScaleCurve = Ease::OutBack;
  float ribbonLiftDistance = 10, ribbonLiftDuration = 1, ribbonLiftDelay = 0;
  Ease ribbonLiftCurve = Ease::OutQuad;
  float ribbonFadeDuration = 1, ribbonFadeDelay = 0;
  Ease ribbonFadeCurve = Ease::Linear;
  // The countdown group.
  Handle<CanvasGroup> timeCanvasGroup;
  float timeFadeDuration = 1, timeFadeDelay = 0;
  // The ladder: its group fades in while its rows rise (elementRows'
  // liftDistance, liftDuration, liftDurationInterval, liftDelay,
  // liftDelayInterval and liftEase are the rows' timings).
  Handle<CanvasGroup> elementCanvasGroup;
  float elementFadeDuration = 1, elementFadeDelay = 0;
  Ease elementFadeCurve = Ease::Linear;
  StagedEntrance elementRows;
  // The buttons.
  Handle<CanvasGroup> buttonCanvasGroup;
  float buttonLiftDistance = 10, buttonLiftDuration = 1, buttonLiftDelay = 0;
  Ease buttonLiftCurve = Ease::OutQuad;
  float buttonFadeDuration = 1, buttonFadeDelay = 0;
  Handle<Text> textNothanks;
  float textNothanksFadeDuration = 1, textNothanksFadeDelay = 0;

  // Takes the ribbon's and the buttons' places; call once they are laid out.
  void TakePlaces();
  void Animate();

 private:
  Vector2 ribbonPlace_{0};
  Vector2 buttonPlace_{0};
  bool placesTaken_ = false;
};

}  // namespace ws
