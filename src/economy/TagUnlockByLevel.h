#pragma once
// The tag of a Level item: the level that unlocks it.
#include <string>

#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "economy/TagUnlockBase.h"

namespace ws {

class TagUnlockByLevel : public TagUnlockBase {
 public:
  Handle<Text> textLevel;
  // Shows "LEVEL " and the level to reach.
  void SetLevel(int level) {
    if (textLevel) textLevel->text = "LEVEL " + std::to_string(level);
  }
};

}  // namespace ws
