#pragma once
// The daily bonus's rules: the 25-day ladder, when the next bonus is due,
// the countdown text, and the record's side of a claim.
#include <array>
#include <cstdint>
#include <string>

#include "engine/DateTime.h"

namespace ws {

class Clock;
class UserData;

class DailyBonusUtility {
 public:
  static constexpr int kDays = 25;
  // Coins of day 1 .. day 25.
  static constexpr std::array<int, kDays> bonus = {250, 250, 300, 300, 500,  350, 350, 400, 400, 600,
                                                   450, 450, 500, 500, 800,  550, 550, 600, 600, 1000,
                                                   650, 650, 700, 700, 1200};

  // The ladder day the record claims next: its dailyBonusIndex, or day 1 (with
  // one log line) for an index off the ladder.
  static int CurrentIndex(const UserData& record);
  // Seconds from `clock`'s now until the record's bonus moment; negative (or
  // 0) when the bonus is due. No record: 0, due.
  static float GetRemainingTime(const Clock& clock);
  static bool IsDue(const Clock& clock) { return GetRemainingTime(clock) <= 0; }
  // Appends the countdown for `totalSecond` whole seconds: 3661 -> "01:01:01".
  static void ToHourMinuteSecond(std::string& sb, int64_t totalSecond);

  // The record's side of a claim, saved at once: the bonus moment moves to the
  // next local midnight after `now`, the day's coins times `multiplier` are
  // added and the ladder moves on one day (from day 25 back to day 1).
  // Returns the coins paid.
  static int Claim(UserData& record, DateTime now, int multiplier);
  // The next-day advert's reward, saved at once: the bonus is due from
  // yesterday's midnight, the ladder stays.
  static void MakeDue(UserData& record, DateTime now);
};

}  // namespace ws
