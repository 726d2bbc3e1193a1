/*
 * Lays item buttons out in a bar, using an inactive button as the sign of a free one. Prepare must
 * run first: it hides the start buttons, which frees them, and takes the padding and row heights
 * that Place needs. Place activates what it hands out, so the next call passes over it.
 */
#include "economy/ItemBar.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "progress/ItemData.h"

namespace ws {

namespace {

RectTransform& RectOf(ButtonUnlockBase& b) { return b.rectTransform ? *b.rectTransform : RectTransform::Of(b.sceneObject()); }

}  // namespace

bool ItemBar::Prepare() {
  std::erase_if(startButtons, [](const Handle<ButtonUnlockBase>& b) { return !b; });
  if (!content || startButtons.empty()) {
    log::error("ItemBar: a bar needs its content and one start button");
    return false;
  }
  for (auto& b : startButtons) b->sceneObject().SetActive(false);
  const Vector2 p = RectOf(*startButtons.front()).anchoredPosition;
  // The position is the button's centre: at x = 80 with a side of 140, the padding is 80 - 70 =
  // 10.
  paddingLeft = p.x - cellSize / 2;
  positionY1 = p.y;
  positionY2 = p.y - spacing - cellSize;
  const Rect r = content->rect();
  startContentSize = {r.width, r.height};
  return true;
}

ButtonUnlockBase* ItemBar::Place(int column, float y, const ItemData& item) {
  if (!content) return nullptr;
  ButtonUnlockBase* button = nullptr;
  for (auto& b : startButtons)
    if (b && !b->sceneObject().activeSelf()) {
      button = b.Get();
      break;
    }
  if (!button) {
    if (!buttonTemplate) {
      log::error("ItemBar: more items than buttons and no template to copy");
      return nullptr;
    }
    SceneObject& copy = Instantiate(buttonTemplate, content->scene(), &content->transform());
    button = copy.GetComponent<ButtonUnlockBase>();
    if (!button) {
      log::error("ItemBar: the button template builds no item button");
      // The copy is already in the scene, so a useless one is destroyed before giving up.
      content->scene().Destroy(copy);
      return nullptr;
    }
    button->SetSelected(false);
    startButtons.push_back(button);
  }
  button->sceneObject().name = item.GetId();
  button->itemData = &item;
  button->sceneObject().SetActive(true);
  const float c = static_cast<float>(column);
  RectOf(*button).anchoredPosition = {paddingLeft + cellSize / 2 + c * (cellSize + spacing), y};
  // Padding on both sides, the cells and the gaps between them: column 3 with padding 10 needs 20
  // + 560 + 30 = 610.
  const float width = 2 * paddingLeft + cellSize * (c + 1) + spacing * c;
  content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, std::max(startContentSize.x, width));
  return button;
}

}  // namespace ws
