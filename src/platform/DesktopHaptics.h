#pragma once
// Haptics on a desktop: there is no motor, so each pulse is a debug log line.
// Lets the vibration rules be followed (and seen) without a phone.
#include <cstdint>
#include <span>

#include "engine/Haptics.h"

namespace ws {

class DesktopHaptics final : public Haptics {
 public:
  // Makes the facility ready; calls before it are logged and otherwise ignored.
  void Initialize();
  bool IsInitialized() const override { return initialized_; }
  void Cancel() override;
  void Vibrate(int64_t milliseconds) override;
  void VibratePattern(std::span<const int64_t> pattern, int repeat) override;

  // Pulses asked for since start (for the state dump and tests).
  int pulseCount() const { return pulses_; }

 private:
  bool initialized_ = false;
  int pulses_ = 0;
};

}  // namespace ws
