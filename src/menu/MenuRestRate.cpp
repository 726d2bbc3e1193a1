/*
 * Counts the seconds without a touch and sets the global target frame rate, which OnDisable
 * restores so that the resting rate does not outlive the menu.
 */
#include "menu/MenuRestRate.h"

#include "engine/Input.h"
#include "engine/Time.h"

namespace ws {

void MenuRestRate::OnEnable() {
  still_ = 0;
  Time::targetFrameRate = kFrameRate;
}

void MenuRestRate::OnDisable() { Time::targetFrameRate = kFrameRate; }

void MenuRestRate::Update() {
  if (Input::touchCount() > 0) {
    still_ = 0;
    Time::targetFrameRate = kFrameRate;
    return;
  }
  // Unscaled, so the count does not depend on the time scale.
  still_ += Time::unscaledDeltaTime;
  if (still_ >= kRestAfterSeconds) Time::targetFrameRate = kRestFrameRate;
}

}  // namespace ws
