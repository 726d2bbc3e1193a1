#pragma once
// A pressable button. Pressed, it sinks onto its lip and shrinks a little;
// a click (down and up on it, not taken over by a drag) calls onClick.
#include "engine/Event.h"
#include "engine/ProcessValues.h"
#include "engine/ui/Selectable.h"

namespace ws {

class Button : public Selectable {
 public:
  // Called on every click of an interactable button, in the order added.
  Event<> onClick;
  // Scale while pressed, and seconds the press look takes to settle.
  float pressedScale = 0.96f;
  float pressDuration = 0.06f;

  // Played on every click of any button (the audio wiring sets it).
  static inline Callback<> clickSound;
  static inline ProcessValue clickSoundReset_{clickSound};

  // How far the press look is in (0 up .. 1 fully pressed).
  float pressAmount() const { return press_; }
  // Clicks it as a finger would (when interactable).
  void Press();

  void OnPointerClick(PointerEventData& e) override;
  void Update() override;
  void OnDisable() override;

 private:
  void ApplyLook();
  float press_ = 0;
};

}  // namespace ws
