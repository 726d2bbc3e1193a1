/*
 * Decides whether an item opens by itself and otherwise takes its price in coins or through a
 * rewarded advert. Both paid routes run the caller's action first and save the player record after
 * it, so what the action changes is in the same save. The routes that end without payment never
 * run the action.
 */
#include "economy/GameUtilsUnlock.h"

#include "engine/Log.h"
#include "economy/CashInfoView.h"
#include "progress/GameUtilsNoti.h"
#include "progress/ItemData.h"
#include "progress/UserData.h"
#include "services/AdsUtility.h"
#include "services/AudioUtils.h"

namespace ws::GameUtils {

bool CommonCheckUnlockWithDayOrLevel(const ItemData* itemData, int level) {
  if (!itemData) return true;
  switch (itemData->currencyType) {
    case UnlockCurrency::None:
      return true;
    case UnlockCurrency::Level:
      return level >= itemData->amount;
    case UnlockCurrency::Day:
      // Without a loaded record a Day item counts as locked.
      return UserData::current && UserData::current->dayActive >= itemData->amount;
    case UnlockCurrency::Cash:
    case UnlockCurrency::Ads:
      return false;
  }
  return false;
}

void CommonCheckUnlockWithAdsOrCash(const ItemData* itemData, std::string_view position,
                                    std::function<void()> UnlockAction) {
  // A null item does nothing, and the action is dropped.
  if (itemData) CommonCheckUnlockWithAdsOrCash(itemData->currencyType, itemData->amount, position, std::move(UnlockAction));
}

void CommonCheckUnlockWithAdsOrCash(UnlockCurrency kind, int amount, std::string_view position,
                                    std::function<void()> UnlockAction) {
  switch (kind) {
    case UnlockCurrency::Cash: {
      if (!UserData::current) {
        log::warn("unlock at {} before the player record is loaded; ignored", position);
        return;
      }
      // A negative price would pass the money test below and then add coins instead of taking
      // them.
      if (amount < 0) {
        log::error("unlock at {}: a price of {} coins is refused", position, amount);
        return;
      }
      UserData& user = *UserData::current;
      if (user.money < amount) {
        ShowNoti("NOT ENOUGH COINS");
        return;
      }
      // Widened to 64 bits before the sign is changed. The counter is refreshed next, so it shows
      // the new balance before the action runs.
      user.AddMoney(-int64_t{amount});
      if (CashInfoView* cash = CashInfoView::Current()) cash->UpdateCash();
      if (UnlockAction) UnlockAction();
      // Paid for: the coins and the unlock reach the disk together, before anything can kill the app.
      UserData::Save();
      AudioUtils::PlayUnlockCoin();
      return;
    }
    case UnlockCurrency::Ads:
      // Paid for with an advert: saved as soon as the reward unlocks it.
      AdsUtility::ShowRewardedAds(position, [action = std::move(UnlockAction)] {
        if (action) action();
        UserData::Save();
      });
      return;
    case UnlockCurrency::None:
    case UnlockCurrency::Day:
    case UnlockCurrency::Level:
      return;
  }
}

}  // namespace ws::GameUtils
