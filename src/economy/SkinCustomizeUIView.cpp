/*
 * Connects a row of item buttons to the player's record. Build is tried on each enable until
 * catalogue, record and buttons are all present, then runs once and selects the current item.
 * Chosen moves the marker and saves, except while building_ is set.
 */
#include "economy/SkinCustomizeUIView.h"

#include "engine/Log.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"

namespace ws {

void SkinCustomizeUIView::Awake() {
  Handle<SkinCustomizeUIView> self(this);
  OnChosen = [self](ButtonUnlockBase& button) {
    if (self) self->Chosen(button);
  };
}

void SkinCustomizeUIView::OnEnable() { Build(); }

void SkinCustomizeUIView::Build() {
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  if (built_ || !catalogue || itemButtons.empty() || !UserData::current) return;
  // Set only past the checks, so a call that came too early can be repeated.
  built_ = true;
  building_ = true;
  // Comparing the id count before and after shows whether the lock tests added any, so one save
  // covers the whole row.
  const size_t unlockedBefore = rules.unlockedIds ? ((*UserData::current).*rules.unlockedIds).size() : 0;
  for (const Handle<ButtonUnlockBase>& b : itemButtons) {
    if (!b) continue;
    // No item yet: the id is the button's name.
    const ItemData* item = Lookup(*catalogue, b->GetId());
    if (!item) log::warn("{}: no item '{}' in the catalogue; its button counts as unlocked", sceneObject().name, b->GetId());
    AddButton(*b, item);
  }
  if (!SelectCurrent() && selectRectTransform) selectRectTransform->sceneObject().SetActive(false);
  building_ = false;
  if (rules.unlockedIds && ((*UserData::current).*rules.unlockedIds).size() != unlockedBefore) UserData::Save();
}

void SkinCustomizeUIView::Chosen(ButtonUnlockBase& button) {
  if (selectRectTransform) {
    selectRectTransform->sceneObject().SetActive(true);
    if (button.rectTransform) selectRectTransform->anchoredPosition = button.rectTransform->anchoredPosition;
  }
  // A choice outlives a kill; the one read back from the record needs no save.
  if (!building_) UserData::Save();
}

}  // namespace ws
