#pragma once
// The shop's table screen: the lathe's table tops, unlocked by the woodturning level.
#include "economy/SkinCustomizeUIView.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"

namespace ws {

class TableSkinCustomizeUIVIew : public SkinCustomizeUIView {
 public:
  TableSkinCustomizeUIVIew() {
    rules.unlockedIds = &UserData::unlockTableIds;
    rules.currentId = &UserData::currentTableId;
    rules.levelCounter = &UserData::woodturningLevel;
    rules.unlockPosition = "unlock_table";
  }

 protected:
  const ItemData* Lookup(const ItemDataCollection& catalogue, std::string_view id) const override {
    return catalogue.GetTable(id);
  }
};

}  // namespace ws
