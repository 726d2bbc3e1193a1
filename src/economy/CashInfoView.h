#pragma once
// The coin counter: the player's coins as a number with the coin icon to its
// left. The icon keeps its distance to the number's left end, and does not
// creep back while the number keeps its count of digits.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ProcessValues.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ws {

class CashInfoView : public Component {
 public:
  Handle<Text> textCash;
  Handle<RectTransform> rectTransformCoin;
  // Coins already in the record that are still flying in: the counter leaves
  // them out until they land (a payout is saved before its coins arrive).
  int64_t landingCoins = 0;
  // The icon and the number sit together in the middle of the counter's rect
  // (both hang from the same anchor), however many digits the number has.
  bool centred = false;

  // The enabled counter, else the first one in the active scene, else nullptr.
  static CashInfoView* Current();

  // Shows the record's current `money` less the landing coins; call after every change of it.
  void UpdateCash();

  // Becomes current and shows the coins as they are now (they may have
  // changed while it was hidden, as in a level).
  void OnEnable() override;
  // A hidden counter (a closed popup's) stops being current.
  void OnDisable() override;
  // Catches a change of the coins that no caller announced.
  void LateUpdate() override;

 private:
  int64_t Shown() const;

  bool initialized = false;
  float coinOffset = 0;
  float coinAnchorPositionY = 0;
  float textCashAnchorPositionX = 0;
  float recordedTextWidth = 0;
  size_t strLength = 0;
  int64_t shownMoney_ = -1;
  static inline Handle<CashInfoView> current;
  static inline ProcessValue currentReset_{current};
};

}  // namespace ws
