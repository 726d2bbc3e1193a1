/*
 * Animates the hint hand as a timed loop of opacity and position. Show resets the loop and cancels
 * a running fade; Update then derives both values from loopTime_ alone. Hide ends the loop, and a
 * fade it starts takes precedence in Update until the object is switched off.
 */
#include "board/TutorialCurl.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace ws {

void TutorialCurl::SetAlpha(float a) {
  if (hand) hand->alpha = a;
}

void TutorialCurl::Show(Vector2 startPosition) {
  start_ = startPosition;
  loopTime_ = 0;
  hiding_ = -1;
  isShowing = true;
  sceneObject().SetActive(true);
  RectTransform::Of(sceneObject()).anchoredPosition = start_;
  SetAlpha(1);
}

void TutorialCurl::Hide(bool withAnimation) {
  isShowing = false;
  if (!withAnimation || !sceneObject().activeSelf()) {
    hiding_ = -1;
    SetAlpha(0);
    sceneObject().SetActive(false);
    return;
  }
  // Fading from the present opacity avoids a jump: from 0.6 over 0.5 seconds, the hand is at 0.3
  // after 0.25.
  hideFrom_ = hand ? hand->alpha : 1;
  hiding_ = fadeDuration;
}

void TutorialCurl::Update() {
  const float dt = Time::deltaTime;
  if (hiding_ >= 0) {
    hiding_ -= dt;
    if (hiding_ <= 0) {
      hiding_ = -1;
      SetAlpha(0);
      sceneObject().SetActive(false);
      return;
    }
    SetAlpha(hideFrom_ * hiding_ / std::max(fadeDuration, 1e-4f));
    return;
  }
  if (!isShowing) return;
  constexpr float period = kFadeInSeconds + kMoveSeconds + kFadeOutSeconds + kRestSeconds;
  loopTime_ = std::fmod(loopTime_ + dt, period);
  const float t = loopTime_;
  float alpha = 0, along = 0;
  if (t < kFadeInSeconds) {
    alpha = t / kFadeInSeconds;
  } else if (t < kFadeInSeconds + kMoveSeconds) {
    alpha = 1;
    const float u = (t - kFadeInSeconds) / kMoveSeconds;
    // Eases in and out: a quarter of the time (u = 0.25) gives 0.156 of the way, half gives 0.5.
    along = u * u * (3 - 2 * u);
  } else if (t < kFadeInSeconds + kMoveSeconds + kFadeOutSeconds) {
    alpha = 1 - (t - kFadeInSeconds - kMoveSeconds) / kFadeOutSeconds;
    along = 1;
  } else {
    along = 1;
  }
  SetAlpha(alpha);
  RectTransform::Of(sceneObject()).anchoredPosition = start_ + kMove * along;
}

}  // namespace ws
