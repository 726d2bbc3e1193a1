#include "woodlaser/WoodLaserSprayUIView.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"
#include "services/AdsUtility.h"
#include "woodlaser/WoodLaserSkinCustomization.h"

namespace ws {

namespace {

// A gradient whose colour keys are all one colour paints that colour.
bool SingleColor(const Gradient& g, Color& out) {
  if (g.colorKeys.empty()) return false;
  const Color first = g.colorKeys.front().color;
  for (const GradientColorKey& k : g.colorKeys)
    if (Vector3(k.color) != Vector3(first)) return false;
  out = {first.r, first.g, first.b, 1};
  return true;
}

}  // namespace

void WoodLaserSprayUIView::Initialize() {
  if (initialized) return;
  UserData::Load(false);
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  if (!catalogue) {
    log::warn("WoodLaserSprayUIView: no catalogue; the bar stays empty");
    return;
  }
  if (!colorBar.Prepare()) return;
  initialized = true;

  Handle<WoodLaserSprayUIView> self(this);
  // No select interstitial: a tap chooses at once. Each kind keeps its own
  // unlock list.
  auto makeRow = [&](std::vector<std::string> UserData::*list) {
    auto& row = sceneObject().AddComponent<ItemChoiceView>();
    row.rules = {.unlockedIds = list, .levelCounter = &UserData::woodLaserLevel, .unlockPosition = "unlock_color"};
    row.tagUnlockSpawner = tagUnlockSpawner;
    Handle<ItemChoiceView> h(&row);
    row.OnChosen = [self, h](ButtonUnlockBase& b) {
      if (self && h) self->OnChosen(*h, b);
    };
    return Handle<ItemChoiceView>(&row);
  };
  gradientRow_ = makeRow(&UserData::unlockedGradientIds);
  colorRow_ = makeRow(&UserData::unlockedColorIds);

  gradientIndex = colorIndex = 0;
  gradientCount = static_cast<int>(catalogue->itemDataColorGradients.size());
  for (const ItemDataColorGradient& g : catalogue->itemDataColorGradients) AddGradientButton(g);
  for (const ItemDataColor& c : catalogue->itemDataColors) AddColorButton(c);

  const std::vector<Handle<ButtonUnlockBase>>& made = colorBar.startButtons;
  auto* first = kFirstSelection < static_cast<int>(made.size())
                    ? dynamic_cast<ButtonSelectColor*>(made[kFirstSelection].Get())
                    : nullptr;
  if (!first || !first->sceneObject().activeSelf() || !first->IsUnlocked()) {
    first = nullptr;
    for (const auto& b : made)
      if (b && b->sceneObject().activeSelf() && b->IsUnlocked()) {
        first = dynamic_cast<ButtonSelectColor*>(b.Get());
        if (first) break;
      }
  }
  if (first) SelectButtonColor(*first);
}

void WoodLaserSprayUIView::OnEnable() {
  Initialize();
  if (!selectedButton) return;
  if (ItemChoiceView* row = RowOf(*selectedButton)) row->Choose(*selectedButton);
}

ButtonSelectColor* WoodLaserSprayUIView::Place(int column, float y, const ItemData& item) {
  ButtonUnlockBase* placed = colorBar.Place(column, y, item);
  auto* button = dynamic_cast<ButtonSelectColor*>(placed);
  if (placed && !button) {
    log::error("WoodLaserSprayUIView: the bar's buttons must be colour buttons");
    placed->sceneObject().SetActive(false);
  }
  return button;
}

void WoodLaserSprayUIView::AddGradientButton(const ItemDataColorGradient& item) {
  if (!gradientRow_) return;
  ButtonSelectColor* button = Place(gradientIndex, colorBar.positionY2, item);
  if (!button) return;
  ++gradientIndex;
  button->SetGradient(item.gradient);
  gradientRow_->AddButton(*button, &item);
}

void WoodLaserSprayUIView::AddColorButton(const ItemDataColor& item) {
  if (!colorRow_) return;
  const int j = colorIndex;
  const int g = gradientCount;
  ButtonSelectColor* button =
      j < g ? Place(j, colorBar.positionY1, item)
            : Place(g + (j - g) / 2, (j - g) % 2 == 0 ? colorBar.positionY1 : colorBar.positionY2, item);
  if (!button) return;
  ++colorIndex;
  button->SetColor(item.color);
  colorRow_->AddButton(*button, &item);
}

ItemChoiceView* WoodLaserSprayUIView::RowOf(const ButtonUnlockBase& button) const {
  for (const Handle<ItemChoiceView>& row : {gradientRow_, colorRow_})
    if (row && row->IndexOf(button) >= 0) return row.Get();
  return nullptr;
}

void WoodLaserSprayUIView::SelectButtonColor(ButtonSelectColor& button) {
  if (ItemChoiceView* row = RowOf(button)) row->Select(button);
}

void WoodLaserSprayUIView::OnChosen(ItemChoiceView& row, ButtonUnlockBase& button) {
  for (const Handle<ItemChoiceView>& other : {gradientRow_, colorRow_}) {
    if (!other || other.Get() == &row || !other->selectedButton) continue;
    other->selectedButton->SetSelected(false);
    other->selectedButton.Reset();
  }
  selectedButton = dynamic_cast<ButtonSelectColor*>(&button);
  HandOver(button);
}

void WoodLaserSprayUIView::HandOver(const ButtonUnlockBase& button) {
  if (!skinCustomization) return;
  if (const auto* color = dynamic_cast<const ItemDataColor*>(button.itemData)) {
    skinCustomization->UpdateColor(color->color);
  } else if (const auto* gradient = dynamic_cast<const ItemDataColorGradient*>(button.itemData)) {
    Color single;
    if (SingleColor(gradient->gradient, single))
      skinCustomization->UpdateColor(single);
    else
      skinCustomization->UpdateGradient(gradient->gradient);
  }
}

void WoodLaserSprayUIView::SetFinishButtonActive(bool flag) {
  if (buttonFinish) buttonFinish->SetActive(flag);
  SetResetButtonActive(flag);
}

void WoodLaserSprayUIView::SetResetButtonActive(bool flag) {
  if (buttonReset) buttonReset->SetActive(flag);
}

void WoodLaserSprayUIView::Finish() {
  Handle<WoodLaserSprayUIView> self(this);
  AdsUtility::ShowInterstitialAds("woodlaser_spray_paper_finish", [self] {
    if (self) self->OnFinish();
  });
}

void WoodLaserSprayUIView::ResetState() {
  Handle<WoodLaserSprayUIView> self(this);
  AdsUtility::ShowInterstitialAds("woodlaser_spray_paper_reset", [self] {
    if (self) self->OnReset();
  });
}

}  // namespace ws
