#include "engine/ui/AspectLayout.h"

#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

namespace ws {

void AspectLayout::Apply() {
  const bool landscape = Screen::width > Screen::height;
  for (const Place& p : places)
    if (p.rect) p.rect->anchoredPosition = landscape ? p.landscape : p.upright;
}

}  // namespace ws
