/*
 * Starts the popup's entrance tweens all together; their order on screen comes from the delay
 * fields, not from waiting in the code. Animate needs the resting places of the ribbon and
 * buttons, which TakePlaces stores, and takes them itself if nobody has. Parts that aren't set are
 * skipped. The blocker goes up first and comes down when the buttons' lift has finished.
 */
#include "economy/DailyBonusAnimation.h"

#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ws {
namespace {

RectTransform* RectOf(const Handle<CanvasGroup>& group) {
  return group ? &RectTransform::Of(group->sceneObject()) : nullptr;
}

}  // namespace

void DailyBonusAnimation::TakePlaces() {
  if (RectTransform* r = RectOf(ribbonCanvasGroup)) ribbonPlace_ = r->anchoredPosition;
  if (RectTransform* b = RectOf(buttonCanvasGroup)) buttonPlace_ = b->anchoredPosition;
  // Keeps Animate from measuring again: on a second run the ribbon or buttons might still be
  // displaced by the first, and that spot would become their new resting place.
  placesTaken_ = true;
}

void DailyBonusAnimation::Animate() {
  if (!placesTaken_) TakePlaces();
  if (blocker) blocker->SetActive(true);
  if (RectTransform* ribbon = RectOf(ribbonCanvasGroup)) {
    StagedEntrance::ScaleIn(*ribbon, ribbonStartScale, ribbonScaleDuration, ribbonScaleDelay, ribbonScaleCurve);
    StagedEntrance::Lift(*ribbon, ribbonPlace_, ribbonLiftDistance, ribbonLiftDuration, ribbonLiftDelay,
                         ribbonLiftCurve);
    StagedEntrance::FadeIn(*ribbonCanvasGroup, ribbonFadeDuration, ribbonFadeDelay, ribbonFadeCurve);
  }
  if (timeCanvasGroup) StagedEntrance::FadeIn(*timeCanvasGroup, timeFadeDuration, timeFadeDelay);
  if (elementCanvasGroup)
    StagedEntrance::FadeIn(*elementCanvasGroup, elementFadeDuration, elementFadeDelay, elementFadeCurve);
  elementRows.Play();
  // The callback carries its own handle, not `this`, so it can run late and find the blocker gone
  // without harm.
  Handle<SceneObject> block = blocker;
  auto unblock = [block] {
    if (block) block->SetActive(false);
  };
  if (RectTransform* buttons = RectOf(buttonCanvasGroup)) {
    // Unblocking hangs on the lift, not on the fade, so a longer fade doesn't keep taps away.
    StagedEntrance::Lift(*buttons, buttonPlace_, buttonLiftDistance, buttonLiftDuration, buttonLiftDelay,
                         buttonLiftCurve, unblock);
    StagedEntrance::FadeIn(*buttonCanvasGroup, buttonFadeDuration, buttonFadeDelay);
  } else {
    // With no buttons there is no lift to call it, and the blocker would stay up for good.
    unblock();
  }
  if (textNothanks) {
    Text& text = *textNothanks;
    // Stops a fade left from an earlier run, which would compete with the new one over the alpha.
    TweenManager::Instance().KillTarget(&text);
    text.color.a = 0;  // its own colour: white would not show on the white panel
    Handle<Text> h(&text);
    // If the text is gone the getter gives the end value and the setter does nothing, so the tween
    // runs out quietly.
    Tween::To<float>([h] { return h ? h->color.a : 1.0f; },
                     [h](float a) {
                       if (h) h->color.a = a;
                     },
                     1.0f, textNothanksFadeDuration)
        .SetDelay(textNothanksFadeDelay)
        .SetTarget(&text);
  }
}

}  // namespace ws
