#pragma once
// A mode button of the menu, with a locked look (its price or day tag, a
// greyed face) and an unlocked one.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class Image;

class ButtonSelectMode : public Component {
 public:
  Handle<Image> image;
  Color colorUnlocked{1, 1, 1, 1};
  Color colorLocked{0.75f, 0.75f, 0.75f, 1};
  // Shown exactly while locked / unlocked; either may be unset.
  Handle<SceneObject> objectLocked;
  Handle<SceneObject> objectUnlocked;

  // The look of `unlocked`: its object shown, the other hidden, the face tinted.
  void SetUnlocked(bool unlocked);
  bool IsUnlocked() const { return unlocked_; }

 private:
  bool unlocked_ = false;
};

}  // namespace ws
