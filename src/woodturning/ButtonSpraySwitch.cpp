/*
 * Shows the finger or the can images to suit the mode and fades the active glow in an endless
 * loop, ending the previous mode's fade first.
 */
#include "woodturning/ButtonSpraySwitch.h"

#include "engine/SceneObject.h"

namespace ws {

namespace {
constexpr float kGlowSeconds = 3;

void Show(const Handle<Image>& image, bool on) {
  if (image) image->sceneObject().SetActive(on);
}
}  // namespace

void ButtonSpraySwitch::SetMode(bool isFinger) {
  Show(imageFingerNormal, isFinger);
  Show(imageFingerGlow, isFinger);
  Show(imageSprayNormal, !isFinger);
  Show(imageSprayGlow, !isFinger);
  glowTween_.Kill();
  Handle<Image> glow = isFinger ? imageFingerGlow : imageSprayGlow;
  if (!glow) return;
  glow->color = {1, 1, 1, 0};
  // The tween runs on after this call, so both lambdas hold their own handle and check it before
  // each access.
  glowTween_ = Tween::To<float>([glow] { return glow ? glow->color.a : 1.0f; },
                                [glow](float a) {
                                  if (glow) glow->color.a = a;
                                },
                                1.0f, kGlowSeconds)
                   .SetEase(glowAnimationCurve)
                   .SetLoops(-1);
}

}  // namespace ws
