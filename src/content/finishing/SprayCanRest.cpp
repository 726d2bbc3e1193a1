#include "content/finishing/SprayCanRest.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace ws {

void SprayCanRest::Start() {
  if (right) depth_ = right->transform().position().z;
  else if (left) depth_ = left->transform().position().z;
  ready_ = right || left;
  LateUpdate();
}

void SprayCanRest::LateUpdate() {
  if (!ready_ || !camera || Screen::width <= 0 || Screen::height <= 0) return;
  const float w = static_cast<float>(Screen::width);
  if (left) Place(*left, w * sideShare);
  if (right) Place(*right, w * (1 - sideShare));
}

void SprayCanRest::Place(SceneObject& rest, float screenX) const {
  // The safe area's bottom, above any banner, then the controls under the can.
  float floor = std::max(Screen::safeArea.y, SafeArea::reservedBottomPixels);
  for (const Handle<RectTransform>& c : controls) {
    // Hidden ones count too: the screen shows them as the can comes to rest.
    if (!c) continue;
    const Rect r = c->screenRect();
    if (screenX >= r.x && screenX <= r.x + r.width) floor = std::max(floor, r.y + r.height);
  }
  // Where the nozzle goes so that the foot, not the nozzle, clears the floor:
  // measure the can's drop on screen at a first guess, then lift it by that.
  Transform& t = rest.transform();
  Vector3 at;
  if (!camera->ScreenPointOnPlaneZ({screenX, floor + gapPixels}, depth_, at)) return;
  t.SetPosition(at);
  const float drop = camera->WorldToScreenPoint(at).y - camera->WorldToScreenPoint(t.TransformPoint(foot)).y;
  const float top = static_cast<float>(Screen::height) * 0.9f;
  const float y = std::min(floor + gapPixels + std::max(0.0f, drop), top);
  if (camera->ScreenPointOnPlaneZ({screenX, y}, depth_, at)) t.SetPosition(at);
}

}  // namespace ws
