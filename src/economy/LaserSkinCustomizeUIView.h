#pragma once
// The shop's laser screen: the laser heads of the laser mode, unlocked by the woodcarve level.
#include "economy/SkinCustomizeUIView.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"

namespace ws {

class LaserSkinCustomizeUIView : public SkinCustomizeUIView {
 public:
  LaserSkinCustomizeUIView() {
    // The board modes share the woodcarve level for their unlocks.
    rules.unlockedIds = &UserData::unlockedLaserIds;
    rules.currentId = &UserData::currentLaserId;
    rules.levelCounter = &UserData::woodCarveLevel;
    rules.unlockPosition = "unlock_laser";
  }

 protected:
  const ItemData* Lookup(const ItemDataCollection& catalogue, std::string_view id) const override {
    return catalogue.GetLaser(id);
  }
};

}  // namespace ws
