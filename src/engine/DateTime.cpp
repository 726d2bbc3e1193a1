/*
 * Turns a signed count of seconds since 1970 into calendar fields and text, and back. The getters
 * and the formatter split the count through ToCivil; both parsers check the fixed layout, read the
 * digits, and pass through Validated to FromCivil. No time zone is applied anywhere.
 */
#include "engine/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace ws {
namespace {

using namespace std::chrono;

struct Civil {
  int year, month, day, hour, minute, second;
};

Civil ToCivil(int64_t s) {
  const sys_seconds tp{seconds{s}};
  // Floor, not truncation, keeps the time of day non-negative before 1970: -1 becomes 31 December
  // 1969, 23:59:59.
  const auto dp = floor<days>(tp);
  const year_month_day ymd{dp};
  const hh_mm_ss hms{tp - dp};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(hms.hours().count()),
          static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count())};
}

std::optional<DateTime> Validated(int y, int mo, int d, int h, int mi, int s) {
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() covers month lengths and leap years, so 29 February passes only in a leap year. A second
  // of 60 is refused.
  if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  return DateTime::FromCivil(y, mo, d, h, mi, s);
}

// Reads exactly `width` digits at text[pos].
bool Digits(std::string_view text, size_t pos, size_t width, int& out) {
  // Signs and spaces are refused as well as short text. On failure `out` may hold a partial
  // number, so use it only after true.
  if (pos + width > text.size()) return false;
  out = 0;
  for (size_t i = 0; i < width; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

}  // namespace

// Checks nothing; text goes through Validated first. Values too large roll over: hour 25 becomes
// 01:00 the next day, and 31 February 2026 becomes 3 March. The month must be 1 to 12.
DateTime DateTime::FromCivil(int y, int mo, int d, int h, int mi, int s) {
  const sys_days dp{year{y} / month{static_cast<unsigned>(mo)} / day{static_cast<unsigned>(d)}};
  return FromSeconds(dp.time_since_epoch().count() * 86400LL + h * 3600LL + mi * 60LL + s);
}

int DateTime::Year() const { return ToCivil(seconds_).year; }
int DateTime::Month() const { return ToCivil(seconds_).month; }
int DateTime::Day() const { return ToCivil(seconds_).day; }
int DateTime::Hour() const { return ToCivil(seconds_).hour; }
int DateTime::Minute() const { return ToCivil(seconds_).minute; }
int DateTime::Second() const { return ToCivil(seconds_).second; }

int DateTime::DayOfWeek() const {
  const sys_days dp = floor<days>(sys_seconds{seconds{seconds_}});
  return static_cast<int>(weekday{dp}.c_encoding());
}

DateTime DateTime::Date() const {
  // Integer division rounds towards zero, so negative counts are shifted first: -1 gives day -1,
  // where plain division would give day 0, the wrong date.
  const int64_t day = seconds_ >= 0 ? seconds_ / 86400 : (seconds_ - 86399) / 86400;
  return FromSeconds(day * 86400);
}

DateTime DateTime::AddSeconds(double s) const {
  // Rounds to whole seconds, halves away from zero, so repeatedly adding 0.4 never moves the time.
  // Sum fractions first and add the total to a fixed start, as ManualClock does.
  return FromSeconds(seconds_ + static_cast<int64_t>(std::llround(s)));
}

std::string DateTime::ToInvariantString() const {
  const Civil c = ToCivil(seconds_);
  char buf[32];
  // Years 0 to 9999 give the 19 characters ParseInvariant demands; a year outside that range gives
  // text it may not read back.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour, c.minute,
                c.second);
  return buf;
}

std::optional<DateTime> DateTime::ParseInvariant(std::string_view t) {
  int mo, d, y, h, mi, s;
  // The length test comes first so that the fixed index reads after it stay inside the text.
  if (t.size() != 19 || t[2] != '/' || t[5] != '/' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return std::nullopt;
  if (!Digits(t, 0, 2, mo) || !Digits(t, 3, 2, d) || !Digits(t, 6, 4, y) || !Digits(t, 11, 2, h) ||
      !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, s))
    return std::nullopt;
  return Validated(y, mo, d, h, mi, s);
}

std::optional<DateTime> DateTime::ParseIso(std::string_view t) {
  int y, mo, d, h, mi, s;
  if (t.size() != 19 || t[4] != '-' || t[7] != '-' || (t[10] != ' ' && t[10] != 'T') || t[13] != ':' || t[16] != ':')
    return std::nullopt;
  // Same fixed columns idea with the year first; a trailing zone mark or fraction has already
  // failed the length test.
  if (!Digits(t, 0, 4, y) || !Digits(t, 5, 2, mo) || !Digits(t, 8, 2, d) || !Digits(t, 11, 2, h) ||
      !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, s))
    return std::nullopt;
  return Validated(y, mo, d, h, mi, s);
}

}  // namespace ws
