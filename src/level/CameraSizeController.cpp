#include "level/CameraSizeController.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"

namespace ws {

float CameraSizeController::FieldOfViewForAspect(float aspect) {
  return 53.0f + 10.0f * (aspect - 0.46153846f) / -0.28846154f;
}

void CameraSizeController::Fit() {
  if (!camera) return;
  const float a = camera->aspect();
  camera->fieldOfView = FieldOfViewForAspect(a);
  if (!bgTransform) return;
  const float d = glm::length(bgTransform->transform().position() - camera->transform().position());
  const float h = 2.0f * d * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  const float s = std::max(h * a, h / 1.7777778f);
  bgTransform->transform().localScale = Vector3(s, s * 1.7777778f, 1.0f);
}

}  // namespace ws
