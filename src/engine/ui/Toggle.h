#pragma once
// An on/off switch: a click flips isOn and shows `graphic` exactly when on.
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace ws {

class Toggle : public Selectable {
 public:
  // Shown while on (the check mark).
  Handle<Graphic> checkGraphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Sets the state; notifies listeners unless `notify` is false.
  void SetIsOn(bool on, bool notify = true);

  void OnPointerClick(PointerEventData& e) override;
  void Start() override { ApplyLook(); }

 private:
  void ApplyLook();
  bool isOn_ = true;
};

}  // namespace ws
