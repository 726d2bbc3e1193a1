#pragma once
// A horizontal slider: a finger pressing or dragging on it sets the value
// from its position across the slider's rectangle; the fill and the handle
// follow the value.
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace ws {

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // Stretched from the left to the value (anchorMax.x set).
  Handle<RectTransform> fillRect;
  // Placed at the value (both anchors' x set).
  Handle<RectTransform> handleRect;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamps (and rounds for wholeNumbers); notifies listeners on a change
  // unless `notify` is false.
  void SetValue(float v, bool notify = true);
  // The value as a fraction of [minValue, maxValue].
  float normalizedValue() const;
  void SetNormalizedValue(float t, bool notify = true);

  bool HandlesDrag() const override { return true; }
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void Start() override { UpdateVisuals(); }

 private:
  void SetFromScreen(Vector2 screen);
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace ws
