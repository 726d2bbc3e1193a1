#pragma once
// The device's vibration motor. The app sets the process-wide facility at
// start; without one, nothing vibrates.
#include <cstdint>
#include <span>

#include "engine/ProcessValues.h"

namespace ws {

class Haptics {
 public:
  virtual ~Haptics() = default;
  // True once the facility is ready to vibrate.
  virtual bool IsInitialized() const = 0;
  // Stops any running vibration.
  virtual void Cancel() = 0;
  // One pulse of `milliseconds` (usually 10-25).
  virtual void Vibrate(int64_t milliseconds) = 0;
  // Alternating off/on durations in milliseconds; `repeat` is the index to loop
  // from, or -1 to play once.
  virtual void VibratePattern(std::span<const int64_t> pattern, int repeat) = 0;

  // The process-wide facility, or nullptr when there is none.
  static Haptics* Current() { return current_; }
  // `haptics` must outlive its use; nullptr removes it.
  static void SetCurrent(Haptics* haptics) { current_ = haptics; }

 private:
  static inline Haptics* current_ = nullptr;
  static inline ProcessValue currentReset_{current_};
};

}  // namespace ws
