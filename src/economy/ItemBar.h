#pragma once
// The layout of one sideways-scrolling bar of item buttons: the buttons the
// screen placed beforehand are reused first, copies are made from the
// template they were built from (the engine copies no objects), each goes to
// its column and row, and the content widens to hold them, never narrows.
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ItemData;

class ItemBar {
 public:
  // The scrolling content the buttons sit in, anchored at its left edge.
  Handle<RectTransform> content;
  // Placed beforehand; copies are appended as more are needed.
  std::vector<Handle<ButtonUnlockBase>> startButtons;
  // Builds one more button like the start ones, under the parent it is given.
  Template buttonTemplate;
  // Button side and the gap between buttons, canvas units.
  float cellSize = 140;
  float spacing = 10;
  // Taken from the first start button by Prepare.
  float paddingLeft = 0;
  float positionY1 = 0;
  float positionY2 = 0;
  Vector2 startContentSize{0};

  // Hides every start button and takes the layout from the first one and the content's
  // size; false (logged) without a content or a start button.
  bool Prepare();
  // The next unused button for `item`, active and deselected, centred at `column` and
  // height `y`, the content widened to reach it. It is named after the item's id (what the
  // lock check reads and scripts press). nullptr (logged) when no copy can be made.
  ButtonUnlockBase* Place(int column, float y, const ItemData& item);
};

}  // namespace ws
