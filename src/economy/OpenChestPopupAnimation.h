#pragma once
// The reward chest's entrance: the ribbon rises and fades in, the best prize
// fades in, the chests' group fades in while the chests rise one after
// another; the blocker holds taps off until the last chest is in place.
#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/StagedEntrance.h"

namespace ws {

class CanvasGroup;

class OpenChestPopupAnimation : public Component {
 public:
  Handle<SceneObject> blocker;
  Handle<CanvasGroup> ribbonCanvasGroup;
  float ribbonLiftDistance = 10, ribbonLiftDuration = 1, ribbonLiftDelay = 0;
  Ease ribbonLiftCurve = Ease::OutQuad;
  float ribbonFadeDuration = 1, ribbonFadeDelay = 0;
  Ease ribbonFadeCurve = Ease::Linear;
  Handle<CanvasGroup> bestPrizeCanvasGroup;
  float bestPrizeFadeDuration = 1, bestPrizeFadeDelay = 0;
  Ease bestPrizeFadeCurve = Ease::Linear;
  Handle<CanvasGroup> chestGroupCanvasGroup;
  float chestFadeDuration = 1, chestFadeDelay = 0;
  Ease chestFadeCurve = Ease::Linear;
  // The chests in entrance order with their lift (liftDistance 10, the first
  // after liftDelay, each next liftDelayInterval later, over liftDuration).
  StagedEntrance chestRectTransforms;

  // Takes the ribbon's place; call once it is laid out.
  void TakePlaces();
  void Animate();

 private:
  Vector2 ribbonPlace_{0};
  bool placesTaken_ = false;
};

}  // namespace ws
