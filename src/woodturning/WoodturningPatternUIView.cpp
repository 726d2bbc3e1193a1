/*
 * Fills two item bars from the catalogue and the player record, and links each to its own choice
 * component. A tap goes to that component's Select, and the choice comes back through OnChosen,
 * which passes the item's texture or colour to the pattern step. Start and OnEnable both lead to
 * Initialize, whose flag lets the filling happen once.
 */
#include "woodturning/WoodturningPatternUIView.h"

#include <algorithm>

#include "economy/ButtonSelectColor.h"
#include "economy/ButtonSelectPattern.h"
#include "economy/GameUtilsUnlock.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"
#include "woodturning/WoodturningPatternPaintStep.h"

namespace ws {

void WoodturningPatternUIView::Initialize() {
  if (initialized) return;
  UserData::Load(false);
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  if (!UserData::current || !catalogue) {
    log::warn("WoodturningPatternUIView: no player record or catalogue; the bars stay empty");
    return;
  }
  // Set only after the record and catalogue were found, so a failed try is repeated at the next
  // showing.
  initialized = true;
  Handle<WoodturningPatternUIView> self(this);
  ItemChoiceView& patterns = sceneObject().AddComponent<ItemChoiceView>();
  patterns.rules = {.unlockedIds = &UserData::unlockedPatternIds,
                    .levelCounter = &UserData::woodturningLevel,
                    .unlockPosition = "unlock_pattern",
                    .selectPosition = {},
                    .selectInterLevel = nullptr,
                    .alwaysUnlocked = 0,
                    .chooseAgain = true};
  patterns.tagUnlockSpawner = tagUnlockSpawner;
  patterns.OnChosen = [self](ButtonUnlockBase& b) {
    // Buttons carry their item as a base type; the cast recovers the pattern, and an item of
    // another kind is ignored.
    const auto* item = dynamic_cast<const ItemDataPattern*>(b.itemData);
    if (self && self->stepPattern && item) self->stepPattern->UpdatePatternTexture(item->texture, item->scale);
  };
  patternChoice = &patterns;
  ItemChoiceView& colors = sceneObject().AddComponent<ItemChoiceView>();
  // The unlock rules stay at their defaults, because this bar only gets colours that are already
  // unlocked.
  colors.rules.chooseAgain = true;
  colors.OnChosen = [self](ButtonUnlockBase& b) {
    const auto* item = dynamic_cast<const ItemDataColor*>(b.itemData);
    if (self && self->stepPattern && item) self->stepPattern->UpdatePatternColor(item->color);
  };
  colorChoice = &colors;

  if (patternBar.Prepare())
    for (const ItemDataPattern& p : catalogue->itemDataPatterns) AddPatternButton(p);
  if (colorBar.Prepare()) {
    // Only what is unlocked now: a colour won later in the level shows from the next screen on.
    // The rules' own unlocks (free colours, a level or day reached) count, as in the spray
    // bar, which a pattern step played alone never filled.
    UserData& user = *UserData::current;
    // The search comes first, so a colour already in the record is not added twice; new ones go to
    // the end and appear after the earlier ones.
    for (const ItemDataColor& c : catalogue->itemDataColors)
      if (std::find(user.unlockedColorIds.begin(), user.unlockedColorIds.end(), c.id) == user.unlockedColorIds.end() &&
          GameUtils::CommonCheckUnlockWithDayOrLevel(&c, user.woodturningLevel))
        user.unlockedColorIds.push_back(c.id);
    // Walks a copy, so the loop stays valid even if the record's list changes while buttons are
    // made. An id the catalogue does not know gets no button.
    const std::vector<std::string> ids = user.unlockedColorIds;
    for (const std::string& id : ids)
      if (const ItemDataColor* c = catalogue->GetColor(id)) AddColorButton(*c);
  }
}

void WoodturningPatternUIView::OnEnable() {
  // Filling comes first because it creates colorChoice. With no colour unlocked, ButtonAt gives
  // null and nothing is chosen.
  Initialize();
  // The step began with no colour; without one no pattern would show.
  if (colorChoice)
    if (ButtonUnlockBase* first = colorChoice->ButtonAt(0)) colorChoice->Select(*first);
}

void WoodturningPatternUIView::AddPatternButton(const ItemDataPattern& itemData) {
  if (!patternChoice) return;
  auto* button = dynamic_cast<ButtonSelectPattern*>(patternBar.Place(patternCount, patternBar.positionY1, itemData));
  if (!button) return;
  // Counts only buttons really placed, so a failed one leaves no gap: if the item for slot 2
  // fails, the next item is tried at slot 2.
  ++patternCount;
  button->SetPattern(itemData.texture);
  button->SetTiling(itemData.scale.x, itemData.scale.y);
  patternChoice->AddButton(*button, &itemData);
}

void WoodturningPatternUIView::AddColorButton(const ItemDataColor& itemData) {
  if (!colorChoice) return;
  auto* button = dynamic_cast<ButtonSelectColor*>(colorBar.Place(colorCount, colorBar.positionY1, itemData));
  // Same slot rule as the pattern bar: the count moves on only after a button of the right type
  // was placed.
  if (!button) return;
  ++colorCount;
  button->SetColor(itemData.color);
  colorChoice->AddButton(*button, &itemData);
}

void WoodturningPatternUIView::SelectPatternButton(ButtonSelectPattern& button) {
  if (patternChoice) patternChoice->Select(button);
}

void WoodturningPatternUIView::SelectButtonColor(ButtonSelectColor& button) {
  if (colorChoice) colorChoice->Select(button);
}

}  // namespace ws
