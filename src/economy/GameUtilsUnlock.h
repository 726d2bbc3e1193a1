#pragma once
// The unlock rules of catalogue items: the automatic test (free, level or day
// reached) and the paid or advert unlock of a tapped locked item.
#include <functional>
#include <string_view>

#include "progress/UnlockCurrency.h"

namespace ws {
class ItemData;
}

namespace ws::GameUtils {

// Whether `itemData` is unlocked without the player doing anything: no item,
// free, `level` at least a Level item's amount, or the day of play at least a
// Day item's amount. Cash and Ads items: false.
bool CommonCheckUnlockWithDayOrLevel(const ItemData* itemData, int level);

// Starts the unlock of a tapped locked item: a Cash item is paid from the
// player's coins ("NOT ENOUGH COINS" when short), an Ads item asks for one
// rewarded advert at `position`. `UnlockAction` runs once the item is won
// (at once for coins, when the reward is earned for an advert). Other kinds: nothing.
void CommonCheckUnlockWithAdsOrCash(const ItemData* itemData, std::string_view position,
                                    std::function<void()> UnlockAction);
// The same for a price that is no catalogue item: a mode bought once for
// coins or tried for one rewarded advert.
void CommonCheckUnlockWithAdsOrCash(UnlockCurrency kind, int amount, std::string_view position,
                                    std::function<void()> UnlockAction);

}  // namespace ws::GameUtils
