/*
 * Stands in for a vibration motor by logging requests and counting pulses. Until Initialize has
 * run, vibration requests are logged but not counted, and a cancel does nothing.
 */
#include "platform/DesktopHaptics.h"

#include <fmt/ranges.h>

#include "engine/Log.h"

namespace ws {

void DesktopHaptics::Initialize() {
  // Repeated calls are harmless and keep the pulse count.
  if (initialized_) return;
  initialized_ = true;
  log::debug("haptics: initialised (desktop, log only)");
}

void DesktopHaptics::Cancel() {
  if (!initialized_) return;
  log::debug("haptics: cancel");
}

void DesktopHaptics::Vibrate(int64_t milliseconds) {
  if (!initialized_) {
    log::debug("haptics: vibrate {} ms before initialising; ignored", milliseconds);
    return;
  }
  ++pulses_;
  log::debug("haptics: vibrate {} ms", milliseconds);
}

void DesktopHaptics::VibratePattern(std::span<const int64_t> pattern, int repeat) {
  if (!initialized_) {
    log::debug("haptics: pattern before initialising; ignored");
    return;
  }
  // A repeat index outside the pattern would loop on nothing: play once.
  if (repeat >= static_cast<int>(pattern.size())) repeat = -1;
  // A whole pattern adds one pulse, however many entries it has or whether it repeats.
  ++pulses_;
  log::debug("haptics: pattern [{}] repeat {}", fmt::join(pattern, ", "), repeat);
}

}  // namespace ws
