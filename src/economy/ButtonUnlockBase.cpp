#include "economy/ButtonUnlockBase.h"

#include <algorithm>

#include "engine/Scene.h"
#include "progress/ItemData.h"
#include "economy/TagUnlockSpawner.h"

namespace ws {

void ButtonUnlockBase::SetSelected(bool flag) {
  isSelected = flag;
  if (image) image->color = flag ? selectedColor : deselectedColor;
}

void ButtonUnlockBase::SetUnlocked(bool flag) {
  isUnlocked = flag;
  if (lockVeil) lockVeil->sceneObject().SetActive(!flag);
  if (picture) picture->saturation = flag ? 1.0f : lockedSaturation;
  if (flag && tagUnlockInstance) {
    scene().Destroy(tagUnlockInstance->sceneObject());
    tagUnlockInstance.Reset();
  }
}

std::string ButtonUnlockBase::GetId() const { return itemData ? itemData->GetId() : sceneObject().name; }

RectTransform& ButtonUnlockBase::TagParent() {
  return rectTransform ? *rectTransform : RectTransform::Of(sceneObject());
}

void ButtonUnlockBase::UpdateUnlockedState(const ItemData* item, const TagUnlockSpawner* tagUnlockSpawner) {
  itemData = item;
  if (tagUnlockInstance) {
    scene().Destroy(tagUnlockInstance->sceneObject());
    tagUnlockInstance.Reset();
  }
  if (tagUnlockSpawner) tagUnlockInstance = tagUnlockSpawner->SpawnTagUnlock(item, TagParent());
  // Inside its button's sides, clear of its soft edge: a badge past them would
  // show in a scrolled bar where the button itself is hidden past the bar's edge.
  if (tagUnlockInstance && tagUnlockInstance->rectTransform) {
    constexpr float kInset = 6;
    const float room = TagParent().rect().width - 2 * kInset;
    Vector2& size = tagUnlockInstance->rectTransform->sizeDelta;
    if (room > 0) size.x = std::min(size.x, room);
  }
}

}  // namespace ws
