/*
 * Compares the coins with the price each frame and switches the badge object only when the result
 * flips.
 */
#include "menu/ButtonTryIt.h"

#include "engine/SceneObject.h"
#include "progress/UserData.h"

namespace ws {

void ButtonTryIt::Update() {
  if (!UserData::current) return;
  const bool shown = UserData::current->money < price;
  if (shown == targetIsActive) return;
  targetIsActive = shown;
  if (target) target->SetActive(shown);
}

}  // namespace ws
