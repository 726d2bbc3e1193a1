/*
 * Turns and moves a camera rig through three independent tweens, for pitch, yaw and local
 * position. The turn tweens write the `pitch` and `yaw` fields and then push them to the pivot
 * transforms, so the fields hold the current angles even when a pivot is unset. All three tweens
 * carry this component as target, which is how OnDestroy stops them together.
 */
#include "level/CameraPivot.h"

#include "engine/SceneObject.h"

namespace ws {

void CameraPivot::ApplyPitch() {
  if (pivotPitch) pivotPitch->transform().SetLocalEulerAngles({pitch, 0, 0});
}

void CameraPivot::ApplyYaw() {
  if (pivotYaw) pivotYaw->transform().SetLocalEulerAngles({0, yaw, 0});
}

void CameraPivot::RotatePitch(float target, float duration, Ease ease) {
  // Stops the old turn first, so that two tweens do not both write `pitch` and the new one starts
  // from the angle reached.
  pitchTween_.Kill();
  isPitchRotating = true;
  pitchTween_ = Tween::To<float>([this] { return pitch; },
                                 [this](float v) {
                                   pitch = v;
                                   ApplyPitch();
                                 },
                                 target, duration)
                    .SetEase(ease)
                    .SetTarget(this)
                    .OnComplete([this] { isPitchRotating = false; });
}

void CameraPivot::RotateYaw(float target, float duration, Ease ease) {
  yawTween_.Kill();
  isYawRotating = true;
  yawTween_ = Tween::To<float>([this] { return yaw; },
                               [this](float v) {
                                 yaw = v;
                                 ApplyYaw();
                               },
                               target, duration)
                  .SetEase(ease)
                  .SetTarget(this)
                  .OnComplete([this] { isYawRotating = false; });
}

void CameraPivot::SetAngles(float p, float y) {
  // A turn left running would overwrite the angles set below on its next step; a running Translate
  // is left alone.
  pitchTween_.Kill();
  yawTween_.Kill();
  isPitchRotating = isYawRotating = false;
  pitch = p;
  yaw = y;
  ApplyPitch();
  ApplyYaw();
}

Tween CameraPivot::Translate(Vector3 move, float duration, Ease ease) {
  moveTween_.Kill();
  Transform* t = &transform();
  moveTween_ = Tween::To<Vector3>([t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; }, move,
                                  duration)
                   .SetEase(ease)
                   .SetTarget(this);
  return moveTween_;
}

// The tweens call back into this component; they must not outlive it.
void CameraPivot::OnDestroy() { TweenManager::Instance().KillTarget(this); }

}  // namespace ws
