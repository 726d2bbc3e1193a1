/*
 * Fills a bar with the catalogue's decals and gives the chosen one's texture to the painter. Start
 * and OnEnable both lead to Initialize, and the initialized flag lets only one of them do the
 * filling. The rules and OnChosen are set before the first decal is selected.
 */
#include "woodturning/WoodturningDecalUIView.h"

#include "economy/ButtonSelectDecal.h"
#include "engine/Log.h"
#include "paint/Painter.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"

namespace ws {

void WoodturningDecalUIView::Initialize() {
  if (initialized) return;
  UserData::Load(false);
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  if (!UserData::current || !catalogue) {
    log::warn("WoodturningDecalUIView: no player record or catalogue; the bar stays empty");
    return;
  }
  // Set only once the record and the catalogue are both there, so a call that came too early is
  // tried again at the next showing.
  initialized = true;
  rules = {.unlockedIds = &UserData::unlockedDecalIds,
           .levelCounter = &UserData::woodturningLevel,
           .unlockPosition = "unlock_decal",
           .selectPosition = {}};
  Handle<WoodturningDecalUIView> self(this);
  OnChosen = [self](ButtonUnlockBase& b) {
    if (self) self->GiveToPainter(b);
  };
  if (!decalBar.Prepare()) return;
  for (const ItemDataDecal& d : catalogue->itemDataDecals) AddDecalButton(d);
  if (ButtonUnlockBase* first = ButtonAt(0)) Select(*first);
}

void WoodturningDecalUIView::OnEnable() {
  Initialize();
  if (selectedButton) GiveToPainter(*selectedButton);
}

void WoodturningDecalUIView::AddDecalButton(const ItemDataDecal& itemData) {
  auto* button = dynamic_cast<ButtonSelectDecal*>(decalBar.Place(decalCount, decalBar.positionY1, itemData));
  if (!button) return;
  // Counts placed buttons only: if the third decal gets no button, the fourth takes index 2 and
  // the bar has no gap.
  ++decalCount;
  button->Decal(itemData.decalSprite);
  AddButton(*button, &itemData);
}

void WoodturningDecalUIView::SelectDecalButton(ButtonSelectDecal& button) { Select(button); }

void WoodturningDecalUIView::GiveToPainter(const ButtonUnlockBase& button) {
  const auto* item = dynamic_cast<const ItemDataDecal*>(button.itemData);
  if (painter && item) painter->SetTexture(item->decalSprite.texture);
}

}  // namespace ws
