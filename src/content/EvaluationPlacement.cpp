/*
 * Sizes and centres the finished piece in the free band of the screen, working from the card's and
 * the stars' pixel rectangles. While the step is not yet active, LateUpdate casts two camera rays
 * through PointOnDepth, one pixel apart, to learn how much world a pixel covers, and writes the
 * step's target position and scale from that.
 */
#include "content/EvaluationPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "woodturning/WoodturningEvaluateStep.h"

namespace ws {

namespace {

constexpr float kFill = 0.82f;  // of the free band the piece takes

// The point on the world plane z = depth under a screen pixel.
bool PointOnDepth(const Camera& camera, float screenX, float screenY, float depth, Vector3& out) {
  const Ray ray = camera.ScreenPointToRay({screenX, screenY});
  if (std::abs(ray.direction.z) < 1e-5f) return false;
  const float t = (depth - ray.origin.z) / ray.direction.z;
  if (t <= 0) return false;
  out = ray.GetPoint(t);
  return true;
}

}  // namespace

void EvaluationPlacement::LateUpdate() {
  if (!step || step->isActive || !camera || !card || !starsArea || Screen::width <= 0) return;
  const Rect cardRect = card->screenRect();
  const Rect area = starsArea->screenRect();
  // Canvas units to pixels, from the card's own width.
  const float units = card->rect().width;
  const float pixelsPerUnit = units > 0 ? cardRect.width / units : 1.0f;
  const float bottom = cardRect.y + cardRect.height;
  // The band stays at least one pixel high even when the card and the stars overlap, so the fit
  // below cannot turn negative.
  const float top = std::max(bottom + 1, area.y + area.height - starsHeight * pixelsPerUnit);
  const float middle = 0.5f * (bottom + top);
  const float x = 0.5f * static_cast<float>(Screen::width);
  Vector3 at, above;
  if (!PointOnDepth(*camera, x, middle, depth, at) || !PointOnDepth(*camera, x, middle + 1, depth, above)) return;
  const float worldPerPixel = glm::length(above - at);
  // With a band of 740 pixels, 0.005 world units to a pixel and a piece 7.5 long, 0.82 * 740 *
  // 0.005 / 7.5 gives a scale of about 0.405.
  const float fit = kFill * (top - bottom) * worldPerPixel / pieceLength;
  step->targetPosition = at;
  step->targetScale = std::clamp(fit, 0.05f, maxScale);
}

}  // namespace ws
