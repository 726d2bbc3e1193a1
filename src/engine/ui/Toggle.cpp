/*
 * Holds an on/off state that a click flips while interactable; the check graphic is updated before
 * listeners are told, and setting the same state does nothing.
 */
#include "engine/ui/Toggle.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"

namespace ws {

void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ApplyLook();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  Button::clickSound.Invoke();
  SetIsOn(!isOn_);
}

void Toggle::ApplyLook() {
  if (Graphic* g = checkGraphic.Get()) g->sceneObject().SetActive(isOn_);
}

}  // namespace ws
