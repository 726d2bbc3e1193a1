#pragma once
// The tag of a Day item: the day of play that unlocks it.
#include <string>

#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "economy/TagUnlockBase.h"

namespace ws {

class TagUnlockByDay : public TagUnlockBase {
 public:
  Handle<Text> textDay;
  // Shows "DAY " and the day of play to reach.
  void SetDay(int day) {
    if (textDay) textDay->text = "DAY " + std::to_string(day);
  }
};

}  // namespace ws
