#pragma once
// The base of every item button of the choice screens: the item it shows,
// whether it is chosen and unlocked, and the price tag while it is locked.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "economy/TagUnlockBase.h"

namespace ws {

class ItemData;
class TagUnlockSpawner;

class ButtonUnlockBase : public Component {
 public:
  Handle<RectTransform> rectTransform;
  Handle<Image> image;
  Handle<Button> button;
  // The item shown; set by the screen at run time, nullptr until then.
  const ItemData* itemData = nullptr;
  // The button's tint while chosen and while not.
  Color deselectedColor{1, 1, 1, 1};
  Color selectedColor{1, 1, 1, 1};
  bool isSelected = false;
  bool isUnlocked = false;
  Handle<TagUnlockBase> tagUnlockInstance;
  // A soft grey veil over the picture, shown while the item is locked; optional.
  Handle<Image> lockVeil;
  // The item's picture, faded to `lockedSaturation` while the item is locked; optional.
  Handle<Image> picture;
  float lockedSaturation = 0.45f;

  // Marks the button chosen (or not) and tints `image` to match.
  virtual void SetSelected(bool flag);
  // Sets the flag, fades the picture and shows the veil while locked; unlocking removes the price tag.
  virtual void SetUnlocked(bool flag);
  // The attached item's id; before one is attached, the button object's name.
  virtual std::string GetId() const;

  // Attaches `item` and gives the button its price tag (replacing an old one).
  void UpdateUnlockedState(const ItemData* item, const TagUnlockSpawner* tagUnlockSpawner);
  bool IsUnlocked() const { return isUnlocked; }
  bool IsSelected() const { return isSelected; }

  // The tag goes inside this rectangle: `rectTransform`, else the object's own.
  RectTransform& TagParent();
};

}  // namespace ws
