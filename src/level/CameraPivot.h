#pragma once
// The board modes' camera rig: a yaw transform, a pitch transform under it, and
// the rig's own position, each tweened between the steps' views.
#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace ws {

class CameraPivot : public Component {
 public:
  Handle<SceneObject> pivotYaw;
  Handle<SceneObject> pivotPitch;
  // Degrees.
  float pitch = 0;
  float yaw = 0;
  bool isPitchRotating = false;
  bool isYawRotating = false;

  // Turns the pitch transform to `target` degrees over `duration` s; a running pitch turn stops where it is.
  void RotatePitch(float target, float duration, Ease ease);
  // The same for the yaw transform.
  void RotateYaw(float target, float duration, Ease ease);
  // Stops both turns and applies both angles (degrees) at once.
  void SetAngles(float p, float y);
  // Moves the rig's local position to `move` over `duration` s; the caller may chain on the tween.
  Tween Translate(Vector3 move, float duration, Ease ease);

  void OnDestroy() override;

 private:
  void ApplyPitch();
  void ApplyYaw();

  Tween pitchTween_;
  Tween yawTween_;
  Tween moveTween_;
};

}  // namespace ws
