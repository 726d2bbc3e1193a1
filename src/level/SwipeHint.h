#pragma once
// The hand that shows the player to drag: it sways from side to side while shown,
// grows in when shown animated and shrinks away when hidden animated.
#include "engine/Component.h"
#include "engine/Tween.h"

namespace ws {

class SwipeHint : public Component {
 public:
  // Canvas units the hand travels either side of where it was placed, and seconds a sway takes.
  float travel = 200;
  float period = 1.6f;
  static constexpr float kGrowSeconds = 0.3f;

  void Show(bool animated);
  void Hide(bool animated);
  // Shown or growing in (not while shrinking away).
  bool IsShown() const { return shown_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override { scaleTween_.Kill(); }

 private:
  Vector2 home_{0};
  float phase_ = 0;
  bool shown_ = false;
  Tween scaleTween_;
};

}  // namespace ws
