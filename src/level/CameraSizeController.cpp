#include "level/CameraSizeController.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"

namespace ws {

float CameraSizeController::FieldOfViewForAspect(float aspect) {
  // The line runs through the phone shapes; held within 30..60 degrees so a
  // wide window (a landscape resize) never gets a field of view near or
  // below zero.
  return std::clamp(53.0f + 10.0f * (aspect - 0.46153846f) / -0.28846154f, 30.0f, 60.0f);
}

void CameraSizeController::Update() {
  // The window may change shape while the game runs.
  if (camera && std::abs(camera->aspect() - fittedAspect_) > 1e-4f) Fit();
}

void CameraSizeController::Fit() {
  if (!camera) return;
  const float a = camera->aspect();
  fittedAspect_ = a;
  camera->fieldOfView = FieldOfViewForAspect(a);
  if (!bgTransform) return;
  const float d = glm::length(bgTransform->transform().position() - camera->transform().position());
  const float h = 2.0f * d * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  const float s = std::max(h * a, h / 1.7777778f);
  bgTransform->transform().localScale = Vector3(s, s * 1.7777778f, 1.0f);
}

}  // namespace ws
