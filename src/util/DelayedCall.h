#pragma once
// One-shot timers as routines: start them on the owning component with
// StartCoroutine, keep the id to cancel with StopCoroutine.
#include <exception>  // engine/Routine.h uses std::terminate without it
#include <functional>

#include "engine/Routine.h"

namespace ws {

// Runs `fn` after `seconds` of real (unscaled) time.
Routine DelayRealtime(float seconds, std::function<void()> fn);
// Runs `fn` after `seconds` of game (scaled) time.
Routine DelayScaled(float seconds, std::function<void()> fn);

}  // namespace ws
