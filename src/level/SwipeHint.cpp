/*
 * Shows and hides a swaying hand. Update moves its anchored position around the place stored in
 * Awake, while Show and Hide animate its scale, so the two motions don't disturb each other. Both
 * kill the running scale tween first, so a grow and a shrink never compete.
 */
#include "level/SwipeHint.h"

#include <cmath>
#include <numbers>

#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace ws {

void SwipeHint::Awake() { home_ = RectTransform::Of(sceneObject()).anchoredPosition; }

void SwipeHint::Show(bool animated) {
  scaleTween_.Kill();
  shown_ = true;
  // Phase 0 puts the hand at its home position, so each showing starts from the middle.
  phase_ = 0;
  sceneObject().SetActive(true);
  Transform& t = transform();
  if (!animated) {
    t.localScale = Vector3(1);
    return;
  }
  t.localScale = Vector3(0);
  // The tween's callbacks hold a handle, not `this`, and test it before touching the hint.
  Handle<SwipeHint> self(this);
  scaleTween_ = Tween::To<Vector3>([self] { return self ? self->transform().localScale : Vector3(1); },
                                   [self](Vector3 s) {
                                     if (self) self->transform().localScale = s;
                                   },
                                   Vector3(1), kGrowSeconds)
                    .SetEase(Ease::OutBack);
}

void SwipeHint::Hide(bool animated) {
  scaleTween_.Kill();
  shown_ = false;
  // An object that is already inactive has nothing to shrink, so it skips the tween.
  if (!animated || !sceneObject().activeSelf()) {
    sceneObject().SetActive(false);
    return;
  }
  Handle<SwipeHint> self(this);
  scaleTween_ = Tween::To<Vector3>([self] { return self ? self->transform().localScale : Vector3(0); },
                                   [self](Vector3 s) {
                                     if (self) self->transform().localScale = s;
                                   },
                                   Vector3(0), kGrowSeconds)
                    .SetEase(Ease::InOutQuad)
                    .OnComplete([self] {
                      // Deactivation waits for the shrink to end, and is dropped if the hint has
                      // been shown again.
                      if (self && !self->shown_) self->sceneObject().SetActive(false);
                    });
}

void SwipeHint::Update() {
  // Phase counts whole sways. With a period of 1.6, 0.4 seconds give 0.25, where the sine is 1 and
  // the hand is `travel` units to the right.
  phase_ += Time::deltaTime / period;
  RectTransform::Of(sceneObject()).anchoredPosition =
      home_ + Vector2(travel * std::sin(2 * std::numbers::pi_v<float> * phase_), 0);
}

}  // namespace ws
