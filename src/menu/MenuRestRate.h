#pragma once
// Lets the menu rest: after a few seconds without a finger on the glass it
// asks for half the frame rate (the sway and the pulse read as well at 30,
// and a software renderer then keeps about one core busy instead of two),
// and for the full rate again at the first touch or when the menu goes.
#include "engine/Component.h"

namespace ws {

class MenuRestRate : public Component {
 public:
  static constexpr float kRestAfterSeconds = 3;
  static constexpr int kRestFrameRate = 30;
  static constexpr int kFrameRate = 60;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float still_ = 0;
};

}  // namespace ws
