#pragma once
// A vertical grid list that keeps only the element views covering the visible
// area plus one row: as the content scrolls, the row that leaves at one edge
// is moved to the other and refilled for its new items.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace ws {

class ReusableScrollController : public Component {
 public:
  float spacingX = 10;
  float spacingY = 10;
  float topPadding = 40;
  float bottomPadding = 40;
  int column = 4;
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  // The first element view; the others are copies of it made by `copyElement`.
  Handle<RectTransform> elementSample;
  // Rows of views kept.
  int elementRow = 0;
  // Rows of content.
  int row = 0;
  Vector2 elementSize{0};
  Vector2 offset{0};
  std::vector<Handle<RectTransform>> elementRectTransforms;
  // First visible row seen last; -1 at start.
  int prevDiv = -1;

  // Makes one more element view inside the content, like the sample.
  std::function<RectTransform&(RectTransform& content)> copyElement;
  // Fills a view for item `index` (hides it past the end).
  std::function<void(RectTransform& view, int index)> fillElement;

  // Builds the views from the sample and places them on the first rows.
  void Initialize();
  // Sizes the content for `count` items.
  void SetCount(int count);
  // The place of column x, row y in the content.
  Vector2 PositionOf(int x, int y) const;
  // Moves and refills the rows that scrolled out of view (every frame).
  void Refresh();

  void LateUpdate() override { Refresh(); }

 private:
  void Place(int poolRow, int contentRow);
};

}  // namespace ws
