#pragma once
// The end of every payout the player watches land: the burst of coin sounds,
// and the coin counter ticking up to coins the record already holds.
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace ws {

class CashInfoView;

namespace CoinPayout {

// 5 or 6 "sfx_coin" sounds 0.12 s apart, the first at once.
Routine SoundBurst();
// `amount` coins, already in the record, are held back on `counter` until
// they land: call when the payout is saved.
void HoldBack(CashInfoView* counter, int amount);
// Lets the held-back `amount` tick onto `counter` step by step over `seconds`.
void Land(Handle<CashInfoView> counter, int amount, float seconds);

}  // namespace CoinPayout
}  // namespace ws
