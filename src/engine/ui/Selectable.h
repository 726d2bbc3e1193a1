#pragma once
// Base of the controls a finger presses: interactable flag, pressed state,
// the graphic that shows it.
#include "engine/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace ws {

class Selectable : public PointerHandler {
 public:
  bool interactable = true;
  // The graphic that shows the control's state (the object's own Graphic
  // when unset).
  Handle<Graphic> targetGraphic;

  // Interactable itself, enabled, active, and every canvas group above allows it.
  bool IsInteractable() const;
  // A finger is down on it.
  bool isPressed() const { return pressed_; }
  Graphic* graphic() const;

  bool HandlesPress() const override { return true; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override { pressed_ = false; }

 protected:
  bool pressed_ = false;
};

}  // namespace ws
