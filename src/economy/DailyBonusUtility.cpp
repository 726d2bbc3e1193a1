/*
 * Works out when the daily bonus is due, formats the countdown and pays a claim into the record.
 * The due moment and the ladder index in the record are the whole state: Claim moves both on,
 * while MakeDue moves just the moment. Both save before returning.
 */
#include "economy/DailyBonusUtility.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "progress/UserData.h"

namespace ws {

int DailyBonusUtility::CurrentIndex(const UserData& record) {
  if (record.dailyBonusIndex >= 0 && record.dailyBonusIndex < kDays) return record.dailyBonusIndex;
  log::error("daily bonus: ladder day {} is off the {}-day ladder; day 1 is claimed next", record.dailyBonusIndex,
             kDays);
  return 0;
}

float DailyBonusUtility::GetRemainingTime(const Clock& clock) {
  const UserData* record = UserData::current.get();
  if (!record) return 0;
  return static_cast<float>(record->GetDailyBonusTime().SecondsSince(clock.Now()));
}

void DailyBonusUtility::ToHourMinuteSecond(std::string& sb, int64_t s) {
  if (s >= 3600 || s < -3599) {
    // Up to 35999 s, which is 9:59:59, the hours have one digit and need the zero. So 3725 gives
    // "01:02:05" and 36000 gives "10:00:00".
    if (s <= 35999) sb += '0';
    sb += std::to_string(s / 3600);
  } else {
    sb += "00";
  }
  sb += ':';
  const int64_t r = s % 3600;
  if (r >= 60 || r < -59) {
    if (r < 600) sb += '0';
    sb += std::to_string(r / 60);
  } else {
    sb += "00";
  }
  sb += ':';
  const int64_t seconds = r % 60;
  if (seconds != 0) {
    if (seconds <= 9) sb += '0';
    sb += std::to_string(seconds);
  } else {
    sb += "00";
  }
}

int DailyBonusUtility::Claim(UserData& record, DateTime now, int multiplier) {
  // Read before the ladder moves, and used for both the reward and the next index; an index off
  // the ladder is thereby replaced with a valid one. For index 4 and multiplier 2 the reward is 2
  // * 500 = 1000.
  const int index = CurrentIndex(record);
  const int reward = multiplier * bonus[static_cast<size_t>(index)];
  record.SetDailyBonusTime(now.Date().AddDays(1));
  record.AddMoney(reward);
  // Wraps after the last day: index 24 gives 25 % 25 = 0.
  record.dailyBonusIndex = (index + 1) % kDays;
  // The coins, the day and the ladder in one transaction: a kill now loses none of them.
  UserData::Save();
  return reward;
}

void DailyBonusUtility::MakeDue(UserData& record, DateTime now) {
  // A midnight already past makes the remaining time negative, which IsDue takes as due.
  record.SetDailyBonusTime(now.Date().AddDays(-1));
  UserData::Save();
}

}  // namespace ws
