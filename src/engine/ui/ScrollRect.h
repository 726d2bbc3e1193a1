#pragma once
// A scrolling row (or column): dragging moves `content` inside `viewport`,
// a flick carries on and slows down, and content pulled past its ends
// springs back (Elastic) or stops at them (Clamped). Put a RectMask2D on the
// viewport to clip what is outside.
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace ws {

class ScrollRect : public PointerHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Handle<RectTransform> content;
  // The visible window; this object's own rectangle when unset.
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = false;
  MovementType movementType = MovementType::Elastic;
  // Seconds the spring back takes, roughly.
  float elasticity = 0.1f;
  bool inertia = true;
  // Fraction of the speed left after one second of coasting.
  float decelerationRate = 0.135f;
  // Coasting speed, canvas units per second.
  Vector2 velocity{0};
  // Raised with normalizedPosition whenever the content moves.
  Event<Vector2> onValueChanged;

  bool isDragging() const { return dragging_; }
  // 0 at the start (left / bottom) of the content, 1 at its end.
  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 p);
  // Stops any coasting.
  void StopMovement() { velocity = Vector2(0); }

  bool HandlesDrag() const override { return true; }
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  // The wheel moves the content along its scrolling axis (the wheel's y moves a
  // sideways list too), held within the content's bounds.
  void OnScroll(Vector2 delta) override;
  void LateUpdate() override;
  void OnDisable() override { dragging_ = false; velocity = Vector2(0); }

 private:
  RectTransform& View() const;
  // Content bounds in the viewport's local units.
  Rect ContentBounds() const;
  // How far the content (moved by `delta`) sits outside the view.
  Vector2 OutOfBounds(Vector2 delta) const;
  void SetContentPosition(Vector2 p);
  bool LocalPointer(Vector2 screen, Vector2& local) const;

  bool dragging_ = false;
  Vector2 pointerStart_{0};
  Vector2 contentStart_{0};
  Vector2 previousPosition_{0};
  Vector2 springVelocity_{0};
};

}  // namespace ws
