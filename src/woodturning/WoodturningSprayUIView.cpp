#include "woodturning/WoodturningSprayUIView.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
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
  if (!catalogue || !content || startColorButtons.empty() || !startColorButtons.front()) {
    log::warn("WoodturningSprayUIView: no catalogue, content or start button; the bar stays empty");
    return;
  }
  initialized = true;
  for (auto& b : startColorButtons)
    if (b) b->sceneObject().SetActive(false);
  const Vector2 p = RectTransform::Of(startColorButtons.front()->sceneObject()).anchoredPosition;
  paddingLeft = p.x - cellSize / 2;
  positionY1 = p.y;
  positionY2 = p.y - spacing - cellSize;
  startContentSize = content->sizeDelta;
  content->anchorMax = {0, 0};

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
  ButtonSelectColor* first = kFirstSelection < static_cast<int>(startColorButtons.size())
                                 ? startColorButtons[kFirstSelection].Get()
                                 : nullptr;
  if (!first || !first->sceneObject().activeSelf() || !first->IsUnlocked()) {
    first = nullptr;
    for (auto& b : startColorButtons)
      if (b && b->sceneObject().activeSelf() && b->IsUnlocked()) {
        first = b.Get();
        break;
      }
  }
  if (first) SelectButtonColor(*first);
}

void WoodturningSprayUIView::OnEnable() {
  Initialize();
  if (!selectedButton) return;
  if (ItemChoiceView* row = RowOf(*selectedButton)) row->Choose(*selectedButton);
}

ButtonSelectColor* WoodturningSprayUIView::TakeButton() {
  for (auto& b : startColorButtons)
    if (b && !b->sceneObject().activeSelf()) return b.Get();
  if (!gradientButtonTemplate) return nullptr;
  SceneObject& o = Instantiate(gradientButtonTemplate, scene(), &content->transform());
  auto* button = o.GetComponent<ButtonSelectColor>();
  if (!button) {
    log::error("WoodturningSprayUIView: the button template makes no ButtonSelectColor");
    scene().Destroy(o);
    return nullptr;
  }
  button->SetSelected(false);
  o.SetActive(false);
  startColorButtons.push_back(button);
  return button;
}

void WoodturningSprayUIView::Place(ButtonSelectColor& button, int column, float y) {
  button.sceneObject().SetActive(true);
  const float c = static_cast<float>(column);
  RectTransform::Of(button.sceneObject()).anchoredPosition = {paddingLeft + cellSize / 2 + c * (cellSize + spacing), y};
  const float width = 2 * paddingLeft + cellSize * (c + 1) + spacing * c;
  content->sizeDelta = {std::max(startContentSize.x, width), startContentSize.y};
}

void WoodturningSprayUIView::AddGradientButton(const ItemDataColorGradient& item) {
  ButtonSelectColor* button = TakeButton();
  if (!button || !gradientRow_) return;
  const int i = gradientIndex++;
  Place(*button, i, positionY2);
  button->SetGradient(item.gradient);
  // The row reads the id from the item, so a reused button is never taken for its old one.
  button->itemData = &item;
  gradientRow_->AddButton(*button, &item);
}

void WoodturningSprayUIView::AddColorButton(const ItemDataColor& item) {
  ButtonSelectColor* button = TakeButton();
  if (!button || !colorRow_) return;
  const int j = colorIndex++;
  const int g = gradientCount;
  if (j < g)
    Place(*button, j, positionY1);
  else
    Place(*button, g + (j - g) / 2, (j - g) % 2 == 0 ? positionY1 : positionY2);
  button->SetColor(item.color);
  button->itemData = &item;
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
