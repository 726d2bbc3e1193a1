#include "level/CameraSizeController.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ui/SafeArea.h"

namespace ws {

float CameraSizeController::FieldOfViewForAspect(float aspect) {
  // The line runs through the phone shapes, widening the log into the screen.
  // From 3:4 on the height, not the width, limits what shows: the view keeps
  // 3:4's vertical framing, as the interface (which then scales with the
  // height) keeps its vertical layout, so nothing of the lathe slides under it.
  return std::min(53.0f + 10.0f * (std::min(aspect, 0.75f) - 0.46153846f) / -0.28846154f, 60.0f);
}

void CameraSizeController::Update() {
  // The window may change shape, and a banner may come or go, while the game runs.
  if (camera && (std::abs(ViewRect().y - camera->rect.y) > 1e-6f ||
                 std::abs(camera->aspect() - fittedAspect_) > 1e-4f))
    Fit();
}

Rect CameraSizeController::ViewRect() {
  // The view stops above what an overlay holds at the bottom (an advert banner),
  // so the interface that moves up over it still leaves the work in sight.
  const float h = static_cast<float>(std::max(1, Screen::height));
  const float bottom = std::clamp(SafeArea::reservedBottomPixels / h, 0.0f, 0.5f);
  return {0, bottom, 1, 1 - bottom};
}

void CameraSizeController::Fit() {
  if (!camera) return;
  camera->rect = ViewRect();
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
