#pragma once
// The colour bar of a spray screen, on an ItemBar of two rows: the gradients
// along the lower row, the first colours above them, then the other colours
// two to a column. Filled once from the catalogue; gradients and colours keep
// their own unlock lists but make one choice: choosing in one row lets go of
// the other's. The choice goes to `onColor` (a colour, or a gradient whose
// keys are all one colour) or to `onGradient`.
#include <functional>
#include <string>

#include "economy/ButtonSelectColor.h"
#include "economy/ItemBar.h"
#include "economy/ItemChoiceView.h"
#include "engine/Gradient.h"
#include "engine/Handle.h"

namespace ws {

class Component;
class ItemDataColor;
class ItemDataColorGradient;
class TagUnlockSpawner;

class ColorChoiceBar : public ItemBar {
 public:
  // The button chosen first: the seventh made, gradients counted first.
  static constexpr int kFirstSelection = 6;

  Handle<ButtonSelectColor> selectedButton;
  std::function<void(const Color&)> onColor;
  std::function<void(const Gradient&)> onGradient;

  // Fills the bar, one ItemChoiceView a row on `owner`'s object with `rules`
  // (the unlock list is each row's own), and makes the first choice: the
  // seventh button, else the first unlocked one (a locked one is not bought
  // unasked). False (logged under `who`) without a catalogue or a bar to lay out.
  bool Fill(Component& owner, const ItemChoiceRules& rules, const TagUnlockSpawner* tags, const std::string& who);
  // The choice goes to `skin`'s UpdateColor and UpdateGradient while it is
  // set; `skin` is a field of the bar's owner and must outlive the bar.
  template <class Skin>
  void HandTo(const Handle<Skin>& skin) {
    onColor = [&skin](const Color& c) {
      if (skin) skin->UpdateColor(c);
    };
    onGradient = [&skin](const Gradient& g) {
      if (skin) skin->UpdateGradient(g);
    };
  }
  // The current choice handed on again (the screen shows once more).
  void ChooseAgain();
  // Unlocked: becomes the choice; locked: starts its unlock.
  void Select(ButtonSelectColor& button);

 private:
  ButtonSelectColor* PlaceColor(int column, float y, const ItemData& item);
  void AddGradient(const ItemDataColorGradient& item);
  void AddColor(const ItemDataColor& item);
  ItemChoiceView* RowOf(const ButtonUnlockBase& button) const;
  void OnChosen(ItemChoiceView& row, ButtonUnlockBase& button);

  std::string who_;
  Handle<ItemChoiceView> gradientRow_;
  Handle<ItemChoiceView> colorRow_;
  int colorIndex_ = 0;
  int gradientIndex_ = 0;
  int gradientCount_ = 0;
};

}  // namespace ws
