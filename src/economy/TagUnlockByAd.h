#pragma once
// The tag of an Ads item; its text is the template's own.
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "economy/TagUnlockBase.h"

namespace ws {

class TagUnlockByAd : public TagUnlockBase {
 public:
  Handle<Text> textAds;

};

}  // namespace ws
