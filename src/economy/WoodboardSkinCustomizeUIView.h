#pragma once
// The shop's wood-board screen: the boards of both board modes, unlocked by the woodcarve level.
#include "economy/SkinCustomizeUIView.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"

namespace ws {

class WoodboardSkinCustomizeUIView : public SkinCustomizeUIView {
 public:
  WoodboardSkinCustomizeUIView() {
    // The board modes share the woodcarve level for their unlocks.
    rules.unlockedIds = &UserData::unlockedWoodBoardIds;
    rules.currentId = &UserData::currentWoodBoardId;
    rules.levelCounter = &UserData::woodCarveLevel;
    rules.unlockPosition = "unlock_wood";
  }

 protected:
  const ItemData* Lookup(const ItemDataCollection& catalogue, std::string_view id) const override {
    return catalogue.GetWoodBoard(id);
  }
};

}  // namespace ws
