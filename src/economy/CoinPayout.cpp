/*
 * Plays the sounds of a payout and lets the counter catch up with money that is already saved.
 * HoldBack and Land share the counter's landingCoins: the first raises it by the amount, the
 * second works it back down, so both need the same amount and HoldBack has to come first.
 */
#include "economy/CoinPayout.h"

#include <algorithm>
#include <memory>

#include "economy/CashInfoView.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "services/AudioUtils.h"

namespace ws::CoinPayout {

Routine SoundBurst() {
  const int n = Random::Range(5, 7);
  for (int i = 0; i < n; ++i) {
    if (i > 0) co_await WaitSeconds{0.12f};
    AudioUtils::PlayAddCoin();
  }
}

void HoldBack(CashInfoView* counter, int amount) {
  if (!counter || amount <= 0) return;
  counter->landingCoins += amount;
  counter->UpdateCash();
}

void Land(Handle<CashInfoView> counter, int amount, float seconds) {
  if (!counter || amount <= 0) return;
  auto landed = std::make_shared<int>(0);
  auto counted = std::make_shared<float>(0.0f);
  // Takes off just the whole coins added since the last step: with 30 landed and counted at 37.8,
  // landingCoins drops by 7. The counter may vanish in mid-flight, hence the check on every call.
  auto step = [counter, landed, counted, amount] {
    const int now = std::min(amount, static_cast<int>(*counted));
    if (now <= *landed || !counter) return;
    counter->landingCoins = std::max<int64_t>(0, counter->landingCoins - (now - *landed));
    *landed = now;
    counter->UpdateCash();
  };
  Tween::To<float>(counted.get(), static_cast<float>(amount), seconds)
      .SetEase(Ease::Linear)
      .OnUpdate(step)
      .OnComplete([step, counted, amount] {
        *counted = static_cast<float>(amount);
        // Settles whatever the truncation to whole coins left over, so the full amount is
        // released.
        step();
      })
      .SetTarget(counter.Get());
}

}  // namespace ws::CoinPayout
