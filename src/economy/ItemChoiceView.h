#pragma once
// The flow every row of item buttons shares (chisels, colours, patterns,
// decals, logs, tables, lasers, boards): each button's lock state and price
// tag from the player record, the coin or advert unlock of a locked button,
// the choice itself, and an optional interstitial before a choice. A screen
// with one row derives from it; a screen with several rows holds one a row.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "economy/ButtonUnlockBase.h"

namespace ws {

class ItemData;
class TagUnlockSpawner;
class UserData;

// What a row chooses among and how its unlocks are paid.
struct ItemChoiceRules {
  // The record's unlocked ids of the row's kind; nullptr: every button is unlocked.
  std::vector<std::string> UserData::*unlockedIds = nullptr;
  // The record's id of the row's choice (currentLogId ...), set as a button
  // is chosen; nullptr: the row keeps no stored choice.
  std::string UserData::*currentId = nullptr;
  // The counter the level test of a Level item and the interstitial's level read.
  int32_t UserData::*levelCounter = nullptr;
  // Advert position of a rewarded unlock ("unlock_chisel").
  std::string unlockPosition;
  // Interstitial position before choosing another unlocked button, and the
  // remote level from which it shows; empty or nullptr: no interstitial.
  std::string selectPosition;
  const int32_t* selectInterLevel = nullptr;
  // Buttons before this index can be chosen however they are locked.
  int alwaysUnlocked = 0;
  // A tap on the current choice gives it again (a pattern shows anew after a reset).
  bool chooseAgain = false;
  // Shows a choice on the scene at once (the level's skins), with the chosen
  // id; the flow sets it when a level starts. Empty: nothing to show.
  std::function<void(const std::string& id)> apply;
};

class ItemChoiceView : public Component {
 public:
  ItemChoiceRules rules;
  // Price tags of locked buttons; must outlive the view. nullptr: no tags.
  const TagUnlockSpawner* tagUnlockSpawner = nullptr;
  std::vector<Handle<ButtonUnlockBase>> buttons;
  Handle<ButtonUnlockBase> selectedButton;
  // Raised with the button just chosen (after the tint moved to it).
  Callback<ButtonUnlockBase&> OnChosen;

  // Appends `button`, hooks its click to Click and sets its lock state for `item`.
  void AddButton(ButtonUnlockBase& button, const ItemData* item);
  // Sets one button's lock state: unlocked when its id is in the record's
  // list, or its level-or-day test passes (the id is then added); else it
  // carries its price tag.
  void RefreshLockState(ButtonUnlockBase& button, const ItemData* item);
  // A tap: the interstitial gate (another unlocked button, at or past the
  // remote level), then Select.
  void Click(ButtonUnlockBase& button);
  // An unlocked button becomes the choice (nothing when it already is, unless
  // the rules choose again); a
  // locked one starts its unlock, and is chosen once the unlock is won.
  // A Level or Day item that is still locked says when it unlocks.
  void Select(ButtonUnlockBase& button);
  // Makes `button` the choice at once, locked or not: stored as the
  // record's current id, shown through the apply hook.
  void Choose(ButtonUnlockBase& button);
  // The record's stored choice becomes the choice again, when one of the
  // row's unlocked buttons carries it; false (the choice as it was) otherwise.
  bool SelectCurrent();

  // The button at `index`, or nullptr.
  ButtonUnlockBase* ButtonAt(int index) const;
  int IndexOf(const ButtonUnlockBase& button) const;
  // The record holds the button's id (always, for a row without a list).
  bool IsUnlocked(const ButtonUnlockBase& button) const;
};

}  // namespace ws
