/*
 * Plays the notice banner with four tweens: scale and fade-in run together, then after a pause
 * lift and fade-out do, and the banner is switched off at the end. With the default times the
 * pop-in ends at 0.35 s, the lift starts at 0.45 s and the banner is gone at 0.95 s. Each new
 * message stops the running tweens and starts again from the resting position.
 */
#include "progress/NotificationView.h"

#include "engine/SceneObject.h"

namespace ws {

void NotificationView::StopAnimations() {
  scaleTween_.Kill();
  fadeInTween_.Kill();
  liftTween_.Kill();
  fadeOutTween_.Kill();
}

void NotificationView::OnDestroy() {
  StopAnimations();
  SingletonComponent<NotificationView>::OnDestroy();
}

void NotificationView::Show(const std::string& message) {
  RectTransform* rt = rectTransform.Get();
  if (!rt) return;
  // Taken once, before any lift has moved the banner; a later reading could catch it halfway up,
  // and the banner would creep higher with each message.
  if (!started_) {
    started_ = true;
    startPostiion = rt->anchoredPosition;
  }
  // An older fade-out left running would hide the banner under the new message.
  StopAnimations();
  rt->sceneObject().SetActive(true);
  if (Text* t = textMessage.Get()) t->text = message;

  // Handles, not raw pointers: the banner may be destroyed mid-animation.
  Handle<RectTransform> banner = rt;
  Handle<CanvasGroup> group = canvasGroup;
  Transform& tr = rt->transform();
  tr.localScale = Vector3(startScale, startScale, 1);
  scaleTween_ = Tween::To<float>(
      [banner] { return banner ? banner->transform().localScale.x : 1.0f; },
      [banner](float s) {
        if (banner) banner->transform().localScale = Vector3(s, s, 1);
      },
      1.0f, scaleDuration);
  if (CanvasGroup* g = group.Get()) {
    g->alpha = 0;
    fadeInTween_ = Tween::To<float>([group] { return group ? group->alpha : 0.0f; },
                                    [group](float a) {
                                      if (group) group->alpha = a;
                                    },
                                    1.0f, scaleDuration);
  }

  // An interrupted or finished lift leaves the banner above its place.
  rt->anchoredPosition = startPostiion;
  const float delay = scaleDuration + liftDelay;
  liftTween_ = Tween::To<float>([banner] { return banner ? banner->anchoredPosition.y : 0.0f; },
                                [banner](float y) {
                                  if (banner) banner->anchoredPosition.y = y;
                                },
                                startPostiion.y + liftDistance, lifeDuration)
                   .SetDelay(delay);
  auto hide = [banner] {
    if (banner) banner->sceneObject().SetActive(false);
  };
  if (group) {
    // InQuart holds the text readable and drops late: halfway through, alpha is still about 0.94.
    fadeOutTween_ = Tween::To<float>([group] { return group ? group->alpha : 0.0f; },
                                     [group](float a) {
                                       if (group) group->alpha = a;
                                     },
                                     0.0f, lifeDuration)
                        .SetDelay(delay)
                        .SetEase(Ease::InQuart)
                        .OnComplete(hide);
  } else {
    // With no group there is no fade to carry the hiding, so a timer ends the banner at the same
    // moment.
    fadeOutTween_ = Tween::DelayedCall(delay + lifeDuration, hide);
  }
}

}  // namespace ws
