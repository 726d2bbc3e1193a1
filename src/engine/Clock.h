#pragma once
// Where time comes from. The scene reads real time and the local calendar
// through this interface only, so tests and scripts can set "now".
#include "engine/DateTime.h"

namespace ws {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the app started, real (unscaled, unpaused) time.
  virtual double RealtimeSinceStartup() const = 0;
  // The local calendar date-time at this moment.
  virtual DateTime Now() const = 0;
  // The same moment in UTC; a clock without a time zone is on UTC.
  virtual DateTime UtcNow() const { return Now(); }
};

// A clock that moves only when told: headless runs, scripts and tests.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(DateTime start = DateTime::FromCivil(2026, 1, 1, 12, 0, 0)) : start_(start) {}
  double RealtimeSinceStartup() const override { return elapsed_; }
  DateTime Now() const override { return start_.AddSeconds(elapsed_); }
  DateTime UtcNow() const override { return Now().AddSeconds(-utcOffset_); }
  void Advance(double seconds) { elapsed_ += seconds; }
  // Moves the calendar without moving real time (a device clock change).
  void SetNow(DateTime now) { start_ = now.AddSeconds(-elapsed_); }
  // Local time minus UTC, in seconds (0 at first; a daylight-saving change moves it).
  void SetUtcOffset(double seconds) { utcOffset_ = seconds; }

 private:
  DateTime start_;
  double elapsed_ = 0;
  double utcOffset_ = 0;
};

}  // namespace ws
