#include "engine/ui/AspectLayout.h"

#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

namespace ws {

void AspectLayout::Apply() {
  const bool landscape = Screen::width > Screen::height;
  for (const Place& p : places) {
    if (!p.rect) continue;
    p.rect->anchoredPosition = landscape ? p.landscape : p.upright;
    const Vector2 size = landscape ? p.landscapeSize : p.uprightSize;
    if (size.x > 0 && size.y > 0) p.rect->sizeDelta = size;
  }
}

}  // namespace ws
