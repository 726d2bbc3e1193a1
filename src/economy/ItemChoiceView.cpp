/*
 * Handles the choice of one item among many, with the record fields and adverts to use given by
 * rules. A press goes through Click, which may put an interstitial in front, to Select, which
 * chooses an open item, explains a day or level lock, or starts a paid unlock. Every successful
 * route ends in Choose, which moves the selection, stores the id and tells the listeners.
 */
#include "economy/ItemChoiceView.h"

#include <algorithm>

#include "economy/GameUtilsUnlock.h"
#include "engine/Log.h"
#include "progress/GameUtilsNoti.h"
#include "progress/ItemData.h"
#include "progress/UserData.h"
#include "services/AdsUtility.h"

namespace ws {

namespace {

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

ButtonUnlockBase* ItemChoiceView::ButtonAt(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return nullptr;
  return buttons[static_cast<size_t>(index)].Get();
}

int ItemChoiceView::IndexOf(const ButtonUnlockBase& button) const {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].Get() == &button) return static_cast<int>(i);
  return -1;
}

// Without a list in the rules everything is open; with one, a missing record means locked.
bool ItemChoiceView::IsUnlocked(const ButtonUnlockBase& button) const {
  if (!rules.unlockedIds) return true;
  return UserData::current && Contains((*UserData::current).*rules.unlockedIds, button.GetId());
}

void ItemChoiceView::AddButton(ButtonUnlockBase& button, const ItemData* item) {
  buttons.push_back(&button);
  if (button.button) {
    Handle<ItemChoiceView> self(this);
    Handle<ButtonUnlockBase> b(&button);
    button.button->onClick.Add([self, b] {
      if (self && b) self->Click(*b);
    });
  }
  RefreshLockState(button, item);
}

void ItemChoiceView::RefreshLockState(ButtonUnlockBase& button, const ItemData* item) {
  // The item first: a pooled button's id is its item's, not its object's name.
  button.itemData = item;
  const std::string id = button.GetId();
  if (!rules.unlockedIds || !UserData::current || IsUnlocked(button)) {
    button.SetUnlocked(true);
    return;
  }
  UserData& user = *UserData::current;
  const int level = rules.levelCounter ? user.*rules.levelCounter : 0;
  // An item whose day or level is reached is added to the record's list, so later checks find it
  // there without testing the condition again.
  if (GameUtils::CommonCheckUnlockWithDayOrLevel(item, level)) {
    (user.*rules.unlockedIds).push_back(id);
    button.SetUnlocked(true);
    return;
  }
  button.UpdateUnlockedState(item, tagUnlockSpawner);
  button.SetUnlocked(false);
}

void ItemChoiceView::Click(ButtonUnlockBase& button) {
  const bool atAdLevel = rules.selectInterLevel && rules.levelCounter && UserData::current &&
                         (*UserData::current).*rules.levelCounter >= *rules.selectInterLevel;
  // The advert is only for changing to another open item at or above the set level; pressing the
  // selected or a locked one goes straight to Select.
  if (!rules.selectPosition.empty() && &button != selectedButton.Get() && atAdLevel && IsUnlocked(button)) {
    Handle<ItemChoiceView> self(this);
    Handle<ButtonUnlockBase> b(&button);
    AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval(rules.selectPosition, [self, b] {
      if (self && b) self->Select(*b);
    });
    return;
  }
  Select(button);
}

void ItemChoiceView::Select(ButtonUnlockBase& button) {
  const int index = IndexOf(button);
  // Buttons are counted from 0, so alwaysUnlocked = 2 opens the first two. A button not in the
  // list has index -1 and gains nothing from it.
  if (IsUnlocked(button) || (index >= 0 && index < rules.alwaysUnlocked)) {
    if (&button != selectedButton.Get() || rules.chooseAgain) Choose(button);
    return;
  }
  const ItemData* item = button.itemData;
  if (!item) return;
  if (item->currencyType == UnlockCurrency::Day) {
    GameUtils::ShowNoti("UNLOCKED ON DAY " + std::to_string(item->amount));
    return;
  }
  if (item->currencyType == UnlockCurrency::Level) {
    GameUtils::ShowNoti("UNLOCKED AT LEVEL " + std::to_string(item->amount));
    return;
  }
  Handle<ItemChoiceView> self(this);
  Handle<ButtonUnlockBase> b(&button);
  const std::string id = button.GetId();
  // Copied so that the callback needs no view to record the item. It cannot be null here, since
  // IsUnlocked returns true without a list.
  std::vector<std::string> UserData::*list = rules.unlockedIds;
  GameUtils::CommonCheckUnlockWithAdsOrCash(item, rules.unlockPosition, [self, b, id, list] {
    // The item is won even when its row has gone meanwhile.
    if (UserData::current && !Contains((*UserData::current).*list, id)) ((*UserData::current).*list).push_back(id);
    if (!self || !b) return;
    b->SetUnlocked(true);
    self->Choose(*b);
  });
}

void ItemChoiceView::Choose(ButtonUnlockBase& button) {
  if (selectedButton && selectedButton.Get() != &button) selectedButton->SetSelected(false);
  button.SetSelected(true);
  selectedButton = &button;
  const std::string id = button.GetId();
  // Stored before the listeners run, so they already find the new id in the record.
  if (rules.currentId && UserData::current) (*UserData::current).*rules.currentId = id;
  OnChosen.Invoke(button);
  if (rules.apply) rules.apply(id);
}

// Goes through Choose, so restoring the stored choice also calls the listeners and apply. Returns
// false when the stored item has no button or is locked, and the selection is left as it was.
bool ItemChoiceView::SelectCurrent() {
  if (!rules.currentId || !UserData::current) return false;
  const std::string& current = (*UserData::current).*rules.currentId;
  for (const Handle<ButtonUnlockBase>& b : buttons)
    if (b && b->GetId() == current && IsUnlocked(*b)) {
      Choose(*b);
      return true;
    }
  return false;
}

}  // namespace ws
