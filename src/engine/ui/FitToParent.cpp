/*
 * Each update picks one uniform scale from the tighter of the parent's width and height ratios,
 * capped at 1.
 */
#include "engine/ui/FitToParent.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

namespace ws {

void FitToParent::Update() {
  Transform* parent = transform().parent();
  if (content) contentSize = content->sizeDelta + (Screen::width > Screen::height ? landscapeMargin : margin);
  if (!parent || contentSize.x <= 0 || contentSize.y <= 0) return;
  const Rect room = RectTransform::Of(parent->sceneObject()).rect();
  // Content of 1000 x 1600 in a room of 1200 x 800 gets min(1, 1.2, 0.5) = 0.5.
  const float s = std::min({1.0f, room.width / contentSize.x, room.height / contentSize.y});
  transform().localScale = {s, s, 1};
}

}  // namespace ws
