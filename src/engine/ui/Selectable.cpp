/*
 * Keeps the pressed state and the interactable test that controls build on: a press counts only
 * while IsInteractable allows it, while a release clears it unconditionally.
 */
#include "engine/ui/Selectable.h"

#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace ws {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::Of(sceneObject()).interactable;
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

}  // namespace ws
