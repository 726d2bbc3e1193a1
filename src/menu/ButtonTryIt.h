#pragma once
// The try-it badge of a mode bought with coins: it shows exactly while the
// player has fewer coins than the mode's price, and a tap on the locked mode
// then offers one level for a rewarded advert.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class ButtonTryIt : public Component {
 public:
  Handle<SceneObject> target;
  // What `target` was last switched to.
  bool targetIsActive = true;
  // The mode's price, coins.
  int price = 2000;

  // Switches `target` only when the answer changes.
  void Update() override;
};

}  // namespace ws
