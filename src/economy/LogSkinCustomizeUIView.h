#pragma once
// The shop's log screen: the woodturning logs, unlocked by the woodturning level.
#include "economy/SkinCustomizeUIView.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"

namespace ws {

class LogSkinCustomizeUIView : public SkinCustomizeUIView {
 public:
  LogSkinCustomizeUIView() {
    rules.unlockedIds = &UserData::unlockedLogIds;
    rules.currentId = &UserData::currentLogId;
    rules.levelCounter = &UserData::woodturningLevel;
    rules.unlockPosition = "unlock_log";
  }

 protected:
  const ItemData* Lookup(const ItemDataCollection& catalogue, std::string_view id) const override {
    return catalogue.GetLog(id);
  }
};

}  // namespace ws
