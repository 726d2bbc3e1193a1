#include "woodturning/WoodturningCutUIView.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "progress/GameUtilsUnlock.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"
#include "services/AdsUtility.h"
#include "services/RemoteConfigController.h"
#include "woodturning/WoodturningSkinCustomization.h"

namespace ws {

namespace {

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

const ItemDataChisel* FindChisel(const std::string& id) {
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  return catalogue ? catalogue->GetChisel(id) : nullptr;
}

}  // namespace

ButtonSelectChisel* WoodturningCutUIView::ButtonAt(int index) const {
  if (index < 0 || index >= static_cast<int>(chiselButtons.size())) return nullptr;
  return chiselButtons[static_cast<size_t>(index)].Get();
}

void WoodturningCutUIView::Start() {
  if (!UserData::current) {
    log::warn("WoodturningCutUIView: no player record; the chisel row stays as authored");
    return;
  }
  UserData& user = *UserData::current;
  const size_t unlockedBefore = user.unlockedChiselIds.size();
  for (int i = 0; i < static_cast<int>(chiselButtons.size()); ++i) {
    ButtonSelectChisel* b = ButtonAt(i);
    if (!b) continue;
    const std::string id = b->sceneObject().name;
    const ItemDataChisel* item = FindChisel(id);
    if (b->button) {
      Handle<WoodturningCutUIView> self(this);
      b->button->onClick.Add([self, i] {
        if (self) self->OnClickChisel(i);
      });
    }
    if (Contains(user.unlockedChiselIds, id)) {
      b->SetUnlocked(true);
    } else if (GameUtils::CommonCheckUnlockWithDayOrLevel(item, user.woodturningLevel)) {
      user.unlockedChiselIds.push_back(id);
      b->SetUnlocked(true);
    } else {
      b->UpdateUnlockedState(item, tagUnlockPack);
      b->SetUnlocked(false);
    }
  }
  if (user.unlockedChiselIds.size() != unlockedBefore) UserData::Save();
  SelectChiselButton(0, true);
}

void WoodturningCutUIView::OnClickChisel(int index) {
  ButtonSelectChisel* b = ButtonAt(index);
  if (!b) return;
  const bool atAdLevel =
      UserData::current && UserData::current->woodturningLevel >= RemoteConfigController::levelShowInterOnSelectChisel;
  if (b != selectedButton.Get() && atAdLevel && b->IsUnlocked()) {
    Handle<WoodturningCutUIView> self(this);
    AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval("select_chisel", [self, index] {
      if (self) self->SelectChiselButton(index, false);
    });
    return;
  }
  SelectChiselButton(index, false);
}

void WoodturningCutUIView::Choose(ButtonSelectChisel& button) {
  if (selectedButton && selectedButton.Get() != &button) selectedButton->SetSelected(false);
  button.SetSelected(true);
  selectedButton = &button;
  if (customization) customization->UpdateChisel(button.sceneObject().name);
}

void WoodturningCutUIView::SelectChiselButton(int index, bool forceUnlocked) {
  ButtonSelectChisel* b = ButtonAt(index);
  if (!b || !UserData::current) return;
  const std::string id = b->sceneObject().name;
  if (index != 0 && !Contains(UserData::current->unlockedChiselIds, id) && !forceUnlocked) {
    const ItemDataChisel* item = FindChisel(id);
    if (!item) return;
    Handle<WoodturningCutUIView> self(this);
    Handle<ButtonSelectChisel> button(b);
    GameUtils::CommonCheckUnlockWithAdsOrCash(item, "unlock_chisel", [self, button, id] {
      if (!UserData::current) return;
      auto& ids = UserData::current->unlockedChiselIds;
      if (!Contains(ids, id)) ids.push_back(id);
      if (!self || !button) return;
      self->Choose(*button);
      button->SetUnlocked(true);
    });
    return;
  }
  if (b != selectedButton.Get()) Choose(*b);
}

}  // namespace ws
