/*
 * Measures the run on the steady clock, which a change of the device's time does not move, and
 * builds calendar times in whole seconds from the system clock or from a given start.
 */
#include "platform/SystemClock.h"

#include <ctime>

namespace ws {

SystemClock::SystemClock(std::optional<DateTime> start) : startup_(std::chrono::steady_clock::now()), start_(start) {}

double SystemClock::RealtimeSinceStartup() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - startup_).count();
}

DateTime SystemClock::LocalNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // std::tm counts years from 1900 and months from 0: 125 and 0 mean January 2025.
  return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                             local.tm_sec);
}

DateTime SystemClock::Now() const {
  if (start_) return start_->AddSeconds(RealtimeSinceStartup());
  return LocalNow();
}

}  // namespace ws

namespace ws {

DateTime SystemClock::UtcNow() const {
  const std::time_t t = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&t, &utc);
  // Two hours ahead of UTC, this minus LocalNow() is -7200 seconds, so a given start of 12:00
  // reads as 10:00 UTC.
  const DateTime nowUtc = DateTime::FromCivil(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                                              utc.tm_min, utc.tm_sec);
  // With a given start, keep the device's offset from UTC.
  return start_ ? Now().AddSeconds(nowUtc.SecondsSince(LocalNow())) : nowUtc;
}

}  // namespace ws
