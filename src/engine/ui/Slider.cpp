/*
 * Turns a press or drag position into a value, and the value into anchors. Pointer events go
 * through SetFromScreen to a fraction of the track's width, then on to SetValue. That stores the
 * value and moves the fill and handle before it notifies, so listeners see them already in place.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"

namespace ws {

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t, bool notify) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f), notify);
}

void Slider::SetValue(float v, bool notify) {
  // The ends are sorted because minValue may exceed maxValue, and std::clamp needs the low bound
  // first.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  // Compared after rounding: on a whole-number range of 0 to 10, 5.2 then 5.4 both give 5, and the
  // second raises nothing.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Slider::SetFromScreen(Vector2 screen) {
  if (!IsInteractable()) return;
  // The fill's parent is the track; without one the slider's own rectangle is.
  RectTransform* track = fillRect ? fillRect->parentRect() : nullptr;
  if (!track) track = &RectTransform::Of(sceneObject());
  Vector2 local;
  if (!track->ScreenPointToLocal(screen, local)) return;
  const Rect r = track->rect();
  if (r.width <= 0) return;
  SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  SetFromScreen(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) { SetFromScreen(e.position); }

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (RectTransform* f = fillRect.Get()) {
    f->anchorMin.x = 0;
    f->anchorMax.x = t;
  }
  if (RectTransform* h = handleRect.Get()) h->anchorMin.x = h->anchorMax.x = t;
}

}  // namespace ws
