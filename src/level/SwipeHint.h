#pragma once
// The hand that shows a new player which way to drag: it sweeps from `from`
// to `to` and back while showing, fading in and out when asked to animate.
// It never takes a touch (its group blocks none).
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class CanvasGroup;
class RectTransform;

class SwipeHint : public Component {
 public:
  Handle<CanvasGroup> group;
  // The hand, swept between two anchored positions (canvas units).
  Handle<RectTransform> hand;
  Vector2 from{0};
  Vector2 to{0};
  // Seconds of one sweep, and of a fade.
  float sweepSeconds = 0.9f;
  float fadeSeconds = 0.25f;
  bool isShowing = false;

  void Show(bool animated);
  void Hide(bool animated);
  void OnDestroy() override;

 private:
  void KillTweens();
};

}  // namespace ws
