/*
 * Measures the free band in pixels, then casts two screen points onto the plane at the chosen
 * depth to turn that band into a world position and scale for the step.
 */
#include "content/turning/EvaluationPlacement.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "woodturning/WoodturningEvaluateStep.h"

namespace ws {

namespace {

constexpr float kFill = 0.82f;  // of the free band the piece takes

}  // namespace

void EvaluationPlacement::Place(WoodturningEvaluateStep& step) const {
  if (!camera || !card || !starsArea || Screen::width <= 0) return;
  const Rect cardRect = card->screenRect();
  const Rect area = starsArea->screenRect();
  // Canvas units to pixels, from the card's own width.
  const float units = card->rect().width;
  const float pixelsPerUnit = units > 0 ? cardRect.width / units : 1.0f;
  const float bottom = cardRect.y + cardRect.height;
  // Screen y grows upward here; the band keeps at least one pixel even if stars and card overlap.
  const float top = std::max(bottom + 1, area.y + area.height - starsHeight * pixelsPerUnit);
  const float middle = 0.5f * (bottom + top);
  const float x = 0.5f * static_cast<float>(Screen::width);
  Vector3 at, above;
  if (!camera->ScreenPointOnPlaneZ({x, middle}, depth, at) || !camera->ScreenPointOnPlaneZ({x, middle + 1}, depth, above))
    return;
  const float worldPerPixel = glm::length(above - at);
  // With 0.01 world units per pixel, a 400-pixel band and length 7.5, fit is 0.82 * 4 / 7.5, about
  // 0.44.
  const float fit = kFill * (top - bottom) * worldPerPixel / pieceLength;
  step.targetPosition = at;
  step.targetScale = std::clamp(fit, 0.05f, maxScale);
}

}  // namespace ws
