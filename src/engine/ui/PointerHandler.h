#pragma once
// A component that answers touches routed by the EventSystem. The event
// system looks from the touched graphic up the hierarchy for the first
// handler that takes presses (down / up / click) and the first that takes
// drags; a drag that starts on a press handler which does not drag hands the
// touch to the drag handler (a button inside a scroll row scrolls instead of
// clicking).
#include "engine/Component.h"
#include "engine/Math.h"

namespace ws {

struct PointerEventData {
  int fingerId = 0;
  Vector2 position{0};       // screen pixels from the bottom-left
  Vector2 delta{0};          // since the last event
  Vector2 pressPosition{0};  // where the finger went down
  bool dragging = false;
};

class PointerHandler : public Component {
 public:
  // Whether this handler takes down / up / click.
  virtual bool HandlesPress() const { return false; }
  // Whether this handler takes drags.
  virtual bool HandlesDrag() const { return false; }

  virtual void OnPointerDown(PointerEventData& e) {}
  // Also sent when a press is cancelled (finger gone, drag taken elsewhere).
  virtual void OnPointerUp(PointerEventData& e) {}
  virtual void OnPointerClick(PointerEventData& e) {}
  // Sent on the finger going down, before any drag.
  virtual void OnInitializePotentialDrag(PointerEventData& e) {}
  virtual void OnBeginDrag(PointerEventData& e) {}
  virtual void OnDrag(PointerEventData& e) {}
  virtual void OnEndDrag(PointerEventData& e) {}
  // A mouse wheel over it: `delta` in screen pixels, +y away from the user.
  virtual void OnScroll(Vector2 delta) {}
};

}  // namespace ws
