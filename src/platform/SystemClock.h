#pragma once
// The device clock: real time from a steady clock, the calendar from the
// local time zone (or from a given start, which then runs on in real time).
#include <chrono>
#include <optional>

#include "engine/Clock.h"

namespace ws {

class SystemClock final : public Clock {
 public:
  explicit SystemClock(std::optional<DateTime> start = std::nullopt);
  double RealtimeSinceStartup() const override;
  DateTime Now() const override;
  DateTime UtcNow() const override;
  // The local wall-clock time of the device.
  static DateTime LocalNow();

 private:
  std::chrono::steady_clock::time_point startup_;
  std::optional<DateTime> start_;
};

}  // namespace ws
