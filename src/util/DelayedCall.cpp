#include "util/DelayedCall.h"

namespace ws {

// Parameters, not captures: they live in the coroutine frame.
Routine DelayRealtime(float seconds, std::function<void()> fn) {
  co_await WaitSecondsRealtime{seconds};
  if (fn) fn();
}

Routine DelayScaled(float seconds, std::function<void()> fn) {
  co_await WaitSeconds{seconds};
  if (fn) fn();
}

}  // namespace ws
