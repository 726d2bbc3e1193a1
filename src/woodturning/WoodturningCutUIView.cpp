/*
 * Sets up a row of chisel buttons from the player record and passes each choice on to the skin
 * customization. Start has to run first, because it sets the unlock rules and the OnChosen
 * callback before a button is added or chosen. Later taps go through Click, while
 * SelectChiselButton goes to Select or, when forced, straight to Choose.
 */
#include "woodturning/WoodturningCutUIView.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"
#include "services/RemoteConfigController.h"
#include "woodturning/WoodturningSkinCustomization.h"

namespace ws {

void WoodturningCutUIView::Start() {
  if (!UserData::current) {
    log::warn("WoodturningCutUIView: no player record; the chisel row stays as authored");
    return;
  }
  rules = {.unlockedIds = &UserData::unlockedChiselIds,
           .levelCounter = &UserData::woodturningLevel,
           .unlockPosition = "unlock_chisel",
           .selectPosition = "select_chisel",
           .selectInterLevel = &RemoteConfigController::levelShowInterOnSelectChisel,
           .alwaysUnlocked = 1};
  tagUnlockSpawner = tagUnlockPack;
  Handle<WoodturningCutUIView> self(this);
  OnChosen = [self](ButtonUnlockBase& b) {
    if (self && self->customization) self->customization->UpdateChisel(b.GetId());
  };
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  // Compared with the size after the buttons are added: the record is written only if the list
  // changed length, say from 1 id to 2.
  const size_t unlockedBefore = UserData::current->unlockedChiselIds.size();
  buttons.clear();
  for (auto& b : chiselButtons) {
    if (!b) continue;
    AddButton(*b, catalogue ? catalogue->GetChisel(b->sceneObject().name) : nullptr);
  }
  // Unlocked by the level or the day just now: kept at once.
  if (UserData::current->unlockedChiselIds.size() != unlockedBefore) UserData::Save();
  SelectChiselButton(0, true);
}

void WoodturningCutUIView::OnClickChisel(int index) {
  if (ButtonUnlockBase* b = ButtonAt(index)) Click(*b);
}

void WoodturningCutUIView::SelectChiselButton(int index, bool forceUnlocked) {
  ButtonUnlockBase* b = ButtonAt(index);
  if (!b || !UserData::current) return;
  if (forceUnlocked) {
    // Forcing the button that is already selected does nothing.
    if (b != selectedButton.Get()) Choose(*b);
    return;
  }
  Select(*b);
}

}  // namespace ws
