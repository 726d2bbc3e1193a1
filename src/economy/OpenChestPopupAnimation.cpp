/*
 * Starts the moves of the ribbon, the best prize and the chests in one call and leaves their
 * delays to stagger them; nothing here waits. The blocker goes up first and comes down in the
 * chest lift's completion callback.
 */
#include "economy/OpenChestPopupAnimation.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace ws {

void OpenChestPopupAnimation::TakePlaces() {
  if (ribbonCanvasGroup) ribbonPlace_ = RectTransform::Of(ribbonCanvasGroup->sceneObject()).anchoredPosition;
  placesTaken_ = true;
}

void OpenChestPopupAnimation::Animate() {
  // Taken once, because on a replay the ribbon may be in mid-lift, away from its resting place.
  if (!placesTaken_) TakePlaces();
  if (blocker) blocker->SetActive(true);
  if (ribbonCanvasGroup) {
    StagedEntrance::Lift(RectTransform::Of(ribbonCanvasGroup->sceneObject()), ribbonPlace_, ribbonLiftDistance,
                         ribbonLiftDuration, ribbonLiftDelay, ribbonLiftCurve);
    StagedEntrance::FadeIn(*ribbonCanvasGroup, ribbonFadeDuration, ribbonFadeDelay, ribbonFadeCurve);
  }
  if (bestPrizeCanvasGroup)
    StagedEntrance::FadeIn(*bestPrizeCanvasGroup, bestPrizeFadeDuration, bestPrizeFadeDelay, bestPrizeFadeCurve);
  if (chestGroupCanvasGroup)
    StagedEntrance::FadeIn(*chestGroupCanvasGroup, chestFadeDuration, chestFadeDelay, chestFadeCurve);
  // With no chests there is no last move to end it: the blocker stays.
  Handle<SceneObject> block = blocker;
  chestRectTransforms.Play([block] {
    if (block) block->SetActive(false);
  });
}

}  // namespace ws
