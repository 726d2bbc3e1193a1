/*
 * Turns the screen's safe area, less a strip reserved at the bottom, into anchors given as
 * fractions of the screen. Update compares the area and screen size with those last applied and
 * fits again only when one differs.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace ws {

Rect SafeArea::Area() const {
  Rect a = Screen::safeArea;
  if (!keepClearOfReserved) return a;
  // Only what rises above the safe area's own bottom edge is cut: 150 reserved with a.y at 34
  // takes 116 more.
  const float reserved = std::clamp(reservedBottomPixels - a.y, 0.0f, a.height);
  a.y += reserved;
  a.height -= reserved;
  return a;
}

void SafeArea::Apply() {
  const float w = static_cast<float>(std::max(1, Screen::width)), h = static_cast<float>(std::max(1, Screen::height));
  const Rect a = Area();
  RectTransform& rt = RectTransform::Of(sceneObject());
  rt.anchorMin = glm::clamp(Vector2(a.x / w, a.y / h), Vector2(0), Vector2(1));
  rt.anchorMax = glm::clamp(Vector2((a.x + a.width) / w, (a.y + a.height) / h), Vector2(0), Vector2(1));
  rt.anchorMax = glm::max(rt.anchorMax, rt.anchorMin);
  rt.sizeDelta = Vector2(0);
  rt.anchoredPosition = Vector2(0);
  applied_ = a;
  width_ = Screen::width;
  height_ = Screen::height;
}

void SafeArea::Update() {
  const Rect a = Area();
  if (a.x != applied_.x || a.y != applied_.y || a.width != applied_.width || a.height != applied_.height ||
      width_ != Screen::width || height_ != Screen::height)
    Apply();
}

}  // namespace ws
