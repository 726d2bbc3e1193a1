/*
 * Lays the catalogue's gradients and colours out as buttons and merges two separate choice rows
 * into one selection. Fill creates the rows on the owner's object, adds gradients before colours,
 * then picks a first button. Choices go to the row that holds the button; the row reports back
 * through OnChosen, which clears the other row, records the button and calls onColor or
 * onGradient. A callback that is empty at that moment misses the choice, and ChooseAgain can send
 * it later.
 */
#include "economy/ColorChoiceBar.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"

namespace ws {

namespace {

// A gradient whose colour keys are all one colour paints that colour.
bool SingleColor(const Gradient& g, Color& out) {
  // No keys means no colour to report, and front() below needs at least one. Alpha is left out of
  // the comparison, and the result is opaque.
  if (g.colorKeys.empty()) return false;
  const Color first = g.colorKeys.front().color;
  for (const GradientColorKey& k : g.colorKeys)
    if (Vector3(k.color) != Vector3(first)) return false;
  out = {first.r, first.g, first.b, 1};
  return true;
}

}  // namespace

bool ColorChoiceBar::Fill(Component& owner, const ItemChoiceRules& rules, const TagUnlockSpawner* tags,
                          const std::string& who) {
  who_ = who;
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  if (!catalogue) {
    log::warn("{}: no catalogue; the bar stays empty", who_);
    return false;
  }
  if (!Prepare()) return false;

  // The bar is a part of its owner: alive while the owner is.
  Handle<Component> guard(&owner);
  // The member pointer says which unlock list of the record the row uses; everything else in the
  // rules is common to both rows.
  auto makeRow = [&](std::vector<std::string> UserData::*list) {
    auto& row = owner.sceneObject().AddComponent<ItemChoiceView>();
    row.rules = rules;
    row.rules.unlockedIds = list;
    row.tagUnlockSpawner = tags;
    Handle<ItemChoiceView> h(&row);
    // The callback holds `this` bare, so it checks the owner's handle before touching the bar.
    row.OnChosen = [this, guard, h](ButtonUnlockBase& b) {
      if (guard && h) OnChosen(*h, b);
    };
    return h;
  };
  gradientRow_ = makeRow(&UserData::unlockedGradientIds);
  colorRow_ = makeRow(&UserData::unlockedColorIds);

  gradientIndex_ = colorIndex_ = 0;
  // Has to be known before the first AddColor, which uses it to decide where the second row
  // becomes free.
  gradientCount_ = static_cast<int>(catalogue->itemDataColorGradients.size());
  for (const ItemDataColorGradient& g : catalogue->itemDataColorGradients) AddGradient(g);
  for (const ItemDataColor& c : catalogue->itemDataColors) AddColor(c);

  const std::vector<Handle<ButtonUnlockBase>>& made = startButtons;
  auto* first = kFirstSelection < static_cast<int>(made.size())
                    ? dynamic_cast<ButtonSelectColor*>(made[kFirstSelection].Get())
                    : nullptr;
  // The preferred button may be missing, hidden or locked; then the first visible, unlocked colour
  // button in order of making is taken. With none, nothing is selected and Fill still succeeds.
  if (!first || !first->sceneObject().activeSelf() || !first->IsUnlocked()) {
    first = nullptr;
    for (const auto& b : made)
      if (b && b->sceneObject().activeSelf() && b->IsUnlocked()) {
        first = dynamic_cast<ButtonSelectColor*>(b.Get());
        if (first) break;
      }
  }
  if (first) Select(*first);
  return true;
}

void ColorChoiceBar::ChooseAgain() {
  if (!selectedButton) return;
  if (ItemChoiceView* row = RowOf(*selectedButton)) row->Choose(*selectedButton);
}

ButtonSelectColor* ColorChoiceBar::PlaceColor(int column, float y, const ItemData& item) {
  ButtonUnlockBase* placed = Place(column, y, item);
  auto* button = dynamic_cast<ButtonSelectColor*>(placed);
  if (placed && !button) {
    log::error("{}: the bar's buttons must be colour buttons", who_);
    // A button of the wrong type is hidden and reported as null, so the caller neither counts it
    // nor adds it to a row.
    placed->sceneObject().SetActive(false);
  }
  return button;
}

void ColorChoiceBar::AddGradient(const ItemDataColorGradient& item) {
  if (!gradientRow_) return;
  // The row reads the id from the item, so a reused button is never taken for its old one.
  ButtonSelectColor* button = PlaceColor(gradientIndex_, positionY2, item);
  if (!button) return;
  // Advanced after a successful placement, so a failed one leaves no gap in the row.
  ++gradientIndex_;
  button->SetGradient(item.gradient);
  gradientRow_->AddButton(*button, &item);
}

void ColorChoiceBar::AddColor(const ItemDataColor& item) {
  if (!colorRow_) return;
  const int j = colorIndex_;
  const int g = gradientCount_;
  // With 4 gradients, colours 0 to 3 sit above them in columns 0 to 3. Colours 4 and 5 then share
  // column 4, at positionY1 and positionY2, and colour 6 starts column 5.
  ButtonSelectColor* button = j < g ? PlaceColor(j, positionY1, item)
                                    : PlaceColor(g + (j - g) / 2, (j - g) % 2 == 0 ? positionY1 : positionY2, item);
  if (!button) return;
  ++colorIndex_;
  button->SetColor(item.color);
  colorRow_->AddButton(*button, &item);
}

ItemChoiceView* ColorChoiceBar::RowOf(const ButtonUnlockBase& button) const {
  for (const Handle<ItemChoiceView>& row : {gradientRow_, colorRow_})
    if (row && row->IndexOf(button) >= 0) return row.Get();
  return nullptr;
}

void ColorChoiceBar::Select(ButtonSelectColor& button) {
  if (ItemChoiceView* row = RowOf(button)) row->Select(button);
}

void ColorChoiceBar::OnChosen(ItemChoiceView& row, ButtonUnlockBase& button) {
  for (const Handle<ItemChoiceView>& other : {gradientRow_, colorRow_}) {
    // A row tracks its own selection and knows nothing of the other, so the highlight and the
    // handle are both cleared here; otherwise two buttons would look chosen.
    if (!other || other.Get() == &row || !other->selectedButton) continue;
    other->selectedButton->SetSelected(false);
    other->selectedButton.Reset();
  }
  selectedButton = dynamic_cast<ButtonSelectColor*>(&button);
  // The item's type decides the callback. A gradient with three red keys goes out through onColor
  // as plain red, one with differing keys through onGradient.
  if (const auto* color = dynamic_cast<const ItemDataColor*>(button.itemData)) {
    if (onColor) onColor(color->color);
  } else if (const auto* gradient = dynamic_cast<const ItemDataColorGradient*>(button.itemData)) {
    Color single;
    if (SingleColor(gradient->gradient, single)) {
      if (onColor) onColor(single);
    } else if (onGradient) {
      onGradient(gradient->gradient);
    }
  }
}

}  // namespace ws
