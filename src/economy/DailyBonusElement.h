#pragma once
// One day of the daily-bonus ladder: its amount, its background and the mask
// drawn over a day already claimed.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class Image;
class Text;

class DailyBonusElement : public Component {
 public:
  static constexpr int kReceived = -1, kCurrent = 0, kPending = 1;

  int state = kPending;
  Handle<Image> mask;
  Handle<Image> background;
  Handle<Text> text;
};

}  // namespace ws
