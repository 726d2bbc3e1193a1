#pragma once
// One mode the menu plays: its button, its level counter in the record, its
// analytics name, the factory of its levels and how it opens while locked.
// The game flow starts and clears every mode's level, and applies every
// mode's unlock rules, the same way; a new mode is one more entry.
#include <cstdint>
#include <memory>
#include <string>

#include "level/LevelFactory.h"
#include "progress/UserData.h"

namespace ws {

struct PlayableMode {
  // The mode's name; its menu button is "button" + the name capitalised ("buttonWoodturning").
  std::string name;
  // The mode of its level events.
  std::string analyticsName;
  // The level being played, counted from 1; raised as a level ends.
  int32_t UserData::*levelCounter = nullptr;
  // The record's flag that opens the mode; nullptr: always open.
  bool UserData::*unlocked = nullptr;
  // The button's caption and its language key (empty: the caption stays).
  std::string buttonText;
  std::string buttonTextKey;
  // The button opens the offer cards (woodturning) instead of playing the
  // factory's level at the counter.
  bool playsOffers = false;
  std::shared_ptr<LevelFactory> factory;

  // How a locked mode opens (each 0 or empty: not that way).
  // From this day of play on it opens when the menu next starts.
  int unlockDay = 0;
  // Bought once for this many coins from its button.
  int unlockPrice = 0;
  // With too few coins for it, while its try-it badge shows, one level plays
  // for a rewarded advert at this position, the mode staying locked.
  std::string tryAdPosition;

  std::string ButtonName() const;
  bool IsUnlocked(const UserData& record) const { return !unlocked || record.*unlocked; }
  // What the locked button says when it cannot open yet.
  std::string LockedNotice() const;
};

}  // namespace ws
