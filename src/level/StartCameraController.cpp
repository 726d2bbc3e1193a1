/*
 * Places the menu camera once for the screen's shape, then sways it about its starting y angle.
 * Start must run before Update, which swings around the angle Start stored.
 */
#include "level/StartCameraController.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace ws {

// The power moves the camera back quickly at first: a share of 0.5 already gives about -1.43 of
// the way to -1.5. TallShare's clamp keeps the base from going negative, which would give NaN.
float StartCameraController::CameraDepthForAspect(float aspect) {
  return -1.15f - 0.35f * std::pow(TallShare(aspect), 0.3f);
}

// The divisor is 3/7 - 0.75, negative because a taller screen has a smaller aspect.
float StartCameraController::TallShare(float aspect) { return glm::clamp((aspect - 0.75f) / -0.32142857f, 0.0f, 1.0f); }

void StartCameraController::Start() {
  currentEulerAngles = transform().localEulerAngles();
  startPitch = currentEulerAngles.y;
  if (transform().childCount() == 0) return;
  Transform* child = transform().GetChild(0);
  if (auto* cam = child->sceneObject().GetComponent<Camera>())
    child->localPosition.z = CameraDepthForAspect(cam->aspect());
}

void StartCameraController::Update() {
  time += Time::deltaTime;
  currentEulerAngles.y = startPitch + rotateMagnitude * std::sin(time * rotateFrequency);
  transform().SetLocalEulerAngles(currentEulerAngles);
}

}  // namespace ws
