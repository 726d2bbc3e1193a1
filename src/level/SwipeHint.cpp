#include "level/SwipeHint.h"

#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace ws {

void SwipeHint::KillTweens() {
  TweenManager::Instance().KillTarget(this);
  if (hand) TweenManager::Instance().KillTarget(hand.Get());
}

void SwipeHint::Show(bool animated) {
  KillTweens();
  isShowing = true;
  sceneObject().SetActive(true);
  if (group) {
    group->blocksRaycasts = false;
    group->interactable = false;
    group->alpha = animated ? 0.0f : 1.0f;
    if (animated) {
      Handle<CanvasGroup> g = group;
      Tween::To<float>([g] { return g ? g->alpha : 1.0f; },
                       [g](float v) {
                         if (g) g->alpha = v;
                       },
                       1.0f, fadeSeconds)
          .SetTarget(this);
    }
  }
  if (hand) {
    Handle<RectTransform> h = hand;
    h->anchoredPosition = from;
    Tween::To<Vector2>([h] { return h ? h->anchoredPosition : Vector2(0); },
                       [h](Vector2 v) {
                         if (h) h->anchoredPosition = v;
                       },
                       to, sweepSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetTarget(hand.Get());
  }
}

void SwipeHint::Hide(bool animated) {
  KillTweens();
  isShowing = false;
  if (!animated || !group) {
    sceneObject().SetActive(false);
    return;
  }
  Handle<CanvasGroup> g = group;
  Handle<SwipeHint> self(this);
  Tween::To<float>([g] { return g ? g->alpha : 0.0f; },
                   [g](float v) {
                     if (g) g->alpha = v;
                   },
                   0.0f, fadeSeconds)
      .SetTarget(this)
      .OnComplete([self] {
        if (self && !self->isShowing) self->sceneObject().SetActive(false);
      });
}

void SwipeHint::OnDestroy() { KillTweens(); }

}  // namespace ws
