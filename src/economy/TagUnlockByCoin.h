#pragma once
// The price tag of a Cash item: its price in coins.
#include <string>

#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "economy/TagUnlockBase.h"

namespace ws {

class TagUnlockByCoin : public TagUnlockBase {
 public:
  Handle<Text> textCoin;
  // Shows the price in decimal digits.
  void SetCoin(int coin) {
    if (textCoin) textCoin->text = std::to_string(coin);
  }
};

}  // namespace ws
