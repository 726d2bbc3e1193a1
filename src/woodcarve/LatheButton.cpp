/*
 * Moves the button's cap between two fixed local heights, at once or by a tween.
 */
#include "woodcarve/LatheButton.h"

#include "engine/SceneObject.h"

namespace ws {

void LatheButton::SetActive(bool flag, bool animated) {
  if (!buttonTransform) return;
  const Vector3 target(0, flag ? kPressedHeight : kReleasedHeight, 0);
  // Killed even before a jump, or a running tween would go on overwriting the position set here.
  move_.Kill();
  if (!animated) {
    buttonTransform->transform().localPosition = target;
    return;
  }
  Handle<SceneObject> cap = buttonTransform;
  move_ = Tween::To<Vector3>(
      [cap] { return cap ? cap->transform().localPosition : Vector3(0); },
      [cap](Vector3 v) {
        if (cap) cap->transform().localPosition = v;
      },
      target, animateDuration);
}

}  // namespace ws
