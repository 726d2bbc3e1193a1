#include "woodturning/WoodturningSprayUIView.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"
#include "services/RemoteConfigController.h"
#include "woodturning/WoodturningSkinCustomization.h"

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

void WoodturningSprayUIView::Initialize() {
  if (initialized) return;
  UserData::Load(false);
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  if (!catalogue) {
    log::warn("WoodturningSprayUIView: no catalogue; the bar stays empty");
    return;
  }
  if (!colorBar.Prepare()) return;
  initialized = true;

  Handle<WoodturningSprayUIView> self(this);
  auto makeRow = [&](std::vector<std::string> UserData::*list) {
    auto& row = sceneObject().AddComponent<ItemChoiceView>();
    row.rules = {.unlockedIds = list,
                 .levelCounter = &UserData::woodturningLevel,
                 .unlockPosition = "unlock_color",
                 .selectPosition = "select_color",
                 .selectInterLevel = &RemoteConfigController::levelShowInterOnSelectColor};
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

  // The first choice is the seventh button; a locked one is not bought
  // unasked: the first unlocked button stands in.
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

void WoodturningSprayUIView::OnEnable() {
  Initialize();
  if (!selectedButton) return;
  if (ItemChoiceView* row = RowOf(*selectedButton)) row->Choose(*selectedButton);
}

ButtonSelectColor* WoodturningSprayUIView::Place(int column, float y, const ItemData& item) {
  ButtonUnlockBase* placed = colorBar.Place(column, y, item);
  auto* button = dynamic_cast<ButtonSelectColor*>(placed);
  if (placed && !button) {
    log::error("WoodturningSprayUIView: the bar's buttons must be colour buttons");
    placed->sceneObject().SetActive(false);
  }
  return button;
}

void WoodturningSprayUIView::AddGradientButton(const ItemDataColorGradient& item) {
  if (!gradientRow_) return;
  // The row reads the id from the item, so a reused button is never taken for its old one.
  ButtonSelectColor* button = Place(gradientIndex, colorBar.positionY2, item);
  if (!button) return;
  ++gradientIndex;
  button->SetGradient(item.gradient);
  gradientRow_->AddButton(*button, &item);
}

void WoodturningSprayUIView::AddColorButton(const ItemDataColor& item) {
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

ItemChoiceView* WoodturningSprayUIView::RowOf(const ButtonUnlockBase& button) const {
  for (const Handle<ItemChoiceView>& row : {gradientRow_, colorRow_})
    if (row && row->IndexOf(button) >= 0) return row.Get();
  return nullptr;
}

void WoodturningSprayUIView::SelectButtonColor(ButtonSelectColor& button) {
  if (ItemChoiceView* row = RowOf(button)) row->Select(button);
}

void WoodturningSprayUIView::SelectColorButtonWithInterAds(ButtonSelectColor& button) {
  if (ItemChoiceView* row = RowOf(button)) row->Click(button);
}

void WoodturningSprayUIView::OnChosen(ItemChoiceView& row, ButtonUnlockBase& button) {
  // One choice across both rows: the other row lets go of its own.
  for (const Handle<ItemChoiceView>& other : {gradientRow_, colorRow_}) {
    if (!other || other.Get() == &row || !other->selectedButton) continue;
    other->selectedButton->SetSelected(false);
    other->selectedButton.Reset();
  }
  selectedButton = dynamic_cast<ButtonSelectColor*>(&button);
  HandOver(button);
}

void WoodturningSprayUIView::HandOver(const ButtonUnlockBase& button) {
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

}  // namespace ws
