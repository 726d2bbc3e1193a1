/*
 * Switches a mode button between its two looks and keeps the state IsUnlocked reports; unset parts
 * are skipped.
 */
#include "menu/ButtonSelectMode.h"

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"

namespace ws {

void ButtonSelectMode::SetUnlocked(bool unlocked) {
  unlocked_ = unlocked;
  if (objectLocked) objectLocked->SetActive(!unlocked);
  if (objectUnlocked) objectUnlocked->SetActive(unlocked);
  if (image) image->color = unlocked ? colorUnlocked : colorLocked;
}

}  // namespace ws
