/*
 * Turns one finger into world-space movement, a frame at a time. ReadTouch takes the first touch,
 * projects it with TouchWorldPoint and returns the step from previousTouchPoint, which it then
 * replaces. The decision made when the touch begins is carried by `touched` through the later
 * phases, so ReadTouch must see that first phase for the finger to be followed.
 */
#include "level/ToolMotion.h"

#include <algorithm>
#include <cmath>

#include "geometry/VectorExtension.h"
#include "util/TouchUtility.h"

namespace ws {

Vector2 ToolMotion::TouchWorldPoint(Vector2 screen) const {
  if (!mainCamera) return screen;
  if (workPlane) {
    const Ray ray = mainCamera->ScreenPointToRay(screen);
    const float along = glm::dot(ray.direction, workPlane->normal);
    const float d = workPlane->Raycast(ray);
    // Parallel to the plane, or the plane behind the camera: nothing under the finger.
    if (std::abs(along) < 1e-6f || d < 0) return previousTouchPoint;
    const Vector3 w = ray.GetPoint(d);
    return {glm::dot(w, workAxisX), glm::dot(w, workAxisY)};
  }
  const Vector3 w = mainCamera->ScreenToWorldPoint({screen.x, screen.y, cameraDepth});
  return {w.x, w.y};
}

const Touch* ToolMotion::FirstTouch() {
  if (!TouchUtility::Enabled() || TouchUtility::TouchCount() == 0) return nullptr;
  return &TouchUtility::GetTouch(0);
}

bool ToolMotion::OverInterface(const Touch& touch) { return TouchUtility::TouchedUI(touch.fingerId); }

Vector2 ToolMotion::ReadTouch(float maxTravel) {
  const Touch* first = FirstTouch();
  if (!first) return Vector2(0);
  const Touch& t = *first;
  if (t.phase == TouchPhase::Began) {
    touched = !OverInterface(t);
    if (touched) previousTouchPoint = TouchWorldPoint(t.position);
    return Vector2(0);
  }
  if (!touched || (t.phase != TouchPhase::Moved && t.phase != TouchPhase::Ended)) return Vector2(0);
  const Vector2 w = TouchWorldPoint(t.position);
  const Vector2 travel = VectorExtension::LimitLength(w - previousTouchPoint, maxTravel);
  // The uncapped point is stored: with a cap of 0.2, a jump of 0.5 returns 0.2 and the next frame
  // measures from the full 0.5.
  previousTouchPoint = w;
  if (t.phase == TouchPhase::Ended) touched = false;
  return travel;
}

Vector2 ToolMotion::Clamp(Vector2 p) const {
  const float y = std::max(std::min(p.y, clampPositionY.max), clampPositionY.min);
  const float x = std::max(std::min(p.x, clampPositionX.max), clampPositionX.min);
  return {x, y};
}

float ToolMotion::Approach(float ratePerSecond, float dt) {
  const float perFrame = std::clamp(ratePerSecond / 60.0f, 0.0f, 1.0f);
  if (perFrame >= 1.0f) return dt > 0 ? 1.0f : 0.0f;
  // The per-frame share compounds over the time passed: rate 30 gives 0.5 for 1/60 s and 1 - 0.5 *
  // 0.5 = 0.75 for 1/30 s.
  return 1.0f - std::pow(1.0f - perFrame, dt * 60.0f);
}

}  // namespace ws
