#pragma once
// A local calendar date-time (no time zone: the device's local wall clock),
// with one-second resolution, and the culture-invariant text form the player
// record stores: MM/dd/yyyy HH:mm:ss.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ws {

class DateTime {
 public:
  DateTime() = default;
  // Seconds since 0001-01-01 00:00:00 would overflow nothing; we count from 1970.
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime FromSeconds(int64_t secondsSince1970) { DateTime d; d.seconds_ = secondsSince1970; return d; }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  // 0 = Sunday .. 6 = Saturday.
  int DayOfWeek() const;

  // The same day at 00:00:00.
  DateTime Date() const;
  DateTime AddSeconds(double s) const;
  DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
  int64_t SecondsSince1970() const { return seconds_; }
  // this - other, in seconds.
  double SecondsSince(const DateTime& other) const { return static_cast<double>(seconds_ - other.seconds_); }

  // "MM/dd/yyyy HH:mm:ss", whatever the locale.
  std::string ToInvariantString() const;
  // Parses exactly the form above; nullopt for anything else (or an impossible date).
  static std::optional<DateTime> ParseInvariant(std::string_view text);
  // Parses "YYYY-MM-DD HH:MM:SS" (the --now option).
  static std::optional<DateTime> ParseIso(std::string_view text);

  auto operator<=>(const DateTime&) const = default;

 private:
  int64_t seconds_ = 0;
};

}  // namespace ws
