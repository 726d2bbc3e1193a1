/*
 * Writes each listed rectangle's position, and its size and anchors where given, from the set that
 * suits the screen's shape; a square window counts as upright.
 */
#include "engine/ui/AspectLayout.h"

#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

namespace ws {

void AspectLayout::Apply() {
  const bool landscape = Screen::width > Screen::height;
  for (const Place& p : places) {
    if (!p.rect) continue;
    p.rect->anchoredPosition = landscape ? p.landscape : p.upright;
    if (const auto& size = landscape ? p.landscapeSize : p.uprightSize) p.rect->sizeDelta = *size;
    if (const auto& anchors = landscape ? p.landscapeAnchors : p.uprightAnchors) {
      p.rect->anchorMin = anchors->min;
      p.rect->anchorMax = anchors->max;
    }
  }
}

}  // namespace ws
