#pragma once
// The look of the spray screen's mode switch: the finger or the can images,
// the active one's glow breathing in and out without end.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"

namespace ws {

class ButtonSpraySwitch : public Component {
 public:
  Handle<Image> imageFingerNormal;
  Handle<Image> imageFingerGlow;
  Handle<Image> imageSprayNormal;
  Handle<Image> imageSprayGlow;
  // 0..1 over one 3 s glow to the share of its fade.
  AnimationCurve glowAnimationCurve = AnimationCurve::Linear(0, 0, 1, 1);

  // Shows the finger images (true) or the can's; the shown glow fades up from
  // transparent over 3 s, again and again.
  void SetMode(bool isFinger);
  void OnDestroy() override { glowTween_.Kill(); }

 private:
  Tween glowTween_;
};

}  // namespace ws
