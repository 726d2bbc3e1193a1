#pragma once
// Makes the price tag of a locked item inside its button, from one template
// per unlock kind, placed, scaled and tinted the same way on every screen.
#include "engine/Math.h"
#include "engine/Scene.h"

namespace ws {

class ItemData;
class RectTransform;
class TagUnlockBase;

class TagUnlockSpawner {
 public:
  // Each builds an object carrying the matching TagUnlock component.
  Template unlockByAdTemplate;
  Template unlockByCoinTemplate;
  Template unlockByDayTemplate;
  Template unlockByLevelTemplate;
  // The tag's anchored position inside the button, canvas units.
  Vector2 anchoredPosition{0, 0};
  float scale = 1;
  // Tint of the tag's background.
  Color color{1, 1, 1, 1};

  // The tag for `itemData` created under `parent`, or nullptr for free, missing
  // or templateless items. The caller owns the tag's object.
  TagUnlockBase* SpawnTagUnlock(const ItemData* itemData, RectTransform& parent) const;

  // Plain tags (a rounded badge with a label) for scenes that bring none.
  static TagUnlockSpawner MakeDefault();
};

}  // namespace ws
