/*
 * Shows a long grid through a fixed pool of views. Initialize builds the pool and places it on the
 * first rows; Refresh then works out the first visible row from the scroll position and calls
 * Place for the rows that changed. Content row r sits in pool row r modulo elementRow, so a view
 * that leaves at one edge is the one needed at the other.
 */
#include "woodturning/ReusableScrollController.h"

#include <cmath>

namespace ws {

void ReusableScrollController::Initialize() {
  if (!content || !viewport || !elementSample || !copyElement) return;
  const Rect sample = elementSample->rect();
  elementSize = {sample.width, sample.height};
  const float viewHeight = viewport->rect().height;
  // A view 500 high with elements 100 high and spacing 10 gives floor(510 / 110) + 1 = 5 rows.
  elementRow = static_cast<int>(std::floor((viewHeight + spacingY) / (elementSize.y + spacingY))) + 1;
  // Half the element's width also for the vertical offset, as the grid has always been laid out.
  offset = {elementSize.x / 2 - (elementSize.x * column + spacingX * (column - 1)) / 2,
            -topPadding - elementSize.x / 2};
  elementRectTransforms.assign(1, elementSample);
  while (static_cast<int>(elementRectTransforms.size()) < column * elementRow)
    elementRectTransforms.push_back(&copyElement(*content));
  for (int j = 0; j < elementRow; ++j)
    for (int i = 0; i < column; ++i)
      if (auto& view = elementRectTransforms[i + column * j]) view->anchoredPosition = PositionOf(i, j);
  prevDiv = -1;
}

Vector2 ReusableScrollController::PositionOf(int x, int y) const {
  return {offset.x + x * (elementSize.x + spacingX), offset.y - y * (elementSize.y + spacingY)};
}

void ReusableScrollController::SetCount(int count) {
  row = count / column + 1;
  if (content)
    content->sizeDelta.y = topPadding + row * elementSize.y + (row - 1) * spacingY + bottomPadding;
}

void ReusableScrollController::Place(int poolRow, int contentRow) {
  for (int x = 0; x < column; ++x) {
    const size_t k = static_cast<size_t>(x + column * poolRow);
    if (k >= elementRectTransforms.size() || !elementRectTransforms[k]) continue;
    RectTransform& view = *elementRectTransforms[k];
    view.anchoredPosition = PositionOf(x, contentRow);
    if (fillElement) fillElement(view, x + contentRow * column);
  }
}

void ReusableScrollController::Refresh() {
  if (!content || elementRow <= 0) return;
  const int d = static_cast<int>(
      std::floor((content->anchoredPosition.y - topPadding + spacingY) / (elementSize.y + spacingY)));
  if (d == prevDiv) return;
  // Offset far enough that row -1 maps to the last pool row.
  auto pool = [this](int i) { return (i + 1000000 * elementRow) % elementRow; };
  if (d > prevDiv) {
    // With 10 content rows and 5 pool rows d may reach 5, showing rows 5 to 9; beyond that the
    // views and prevDiv stay as they are.
    if (row - elementRow < d) return;
    // Rows i and i + elementRow share a pool row, so the view leaving the top is refilled for the
    // bottom.
    for (int i = prevDiv; i < d; ++i) Place(pool(i), i + elementRow);
  } else {
    if (d < 0) return;
    for (int i = prevDiv - 1; i >= d; --i) Place(pool(i), i);
  }
  prevDiv = d;
}

}  // namespace ws
