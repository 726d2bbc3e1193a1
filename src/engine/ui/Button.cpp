#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/ui/Image.h"

namespace ws {

void Button::Press() {
  if (!IsInteractable()) return;
  clickSound.Invoke();
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Update() {
  // Eases by real time so a paused game still answers.
  const float target = pressed_ && IsInteractable() ? 1.0f : 0.0f;
  if (press_ == target) return;
  const float step = pressDuration > 0 ? Time::unscaledDeltaTime / pressDuration : 1.0f;
  press_ = target > press_ ? std::min(target, press_ + step) : std::max(target, press_ - step);
  ApplyLook();
}

void Button::OnDisable() {
  Selectable::OnDisable();
  press_ = 0;
  ApplyLook();
}

void Button::ApplyLook() {
  // Never adds components: this also runs while the object is torn down.
  RectTransform* rt = GetComponent<RectTransform>();
  auto* image = dynamic_cast<Image*>(graphic());
  const float lip = image ? image->lipHeight : 0.0f;
  if (rt) {
    rt->visualOffset = Vector2(0, -lip * press_);
    rt->visualScale = 1.0f + (pressedScale - 1.0f) * press_;
  }
  if (image) image->lipPress = press_;
}

}  // namespace ws
