#pragma once
// The peel hint: a hand that fades in on the stencil's corner, drags toward
// the middle of the sheet, fades out and starts again, until hidden.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class CanvasGroup;

class TutorialCurl : public Component {
 public:
  static constexpr float kFadeInSeconds = 0.4f;
  static constexpr float kMoveSeconds = 1.5f;
  static constexpr float kFadeOutSeconds = 0.4f;
  static constexpr float kRestSeconds = 0.5f;
  static constexpr Vector2 kMove{250, 200};

  // Fades the hand and all under it.
  Handle<CanvasGroup> hand;
  float fadeDuration = 0.5f;
  bool isShowing = false;

  // Starts the loop at `startPosition` (canvas units, anchored position) at full opacity.
  void Show(Vector2 startPosition);
  // At once (transparent, inactive) or fading out over fadeDuration first.
  void Hide(bool withAnimation);

  void Update() override;

 private:
  void SetAlpha(float a);
  Vector2 start_{0};
  float loopTime_ = 0;
  // Seconds of the fade-out left, below 0 while none runs.
  float hiding_ = -1;
  float hideFrom_ = 1;
};

}  // namespace ws
