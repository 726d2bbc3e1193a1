#pragma once
// The colour bar of the spray screen: one sideways-scrolling bar of two rows,
// the gradients along the lower row, the first colours above them and the
// other colours two to a column after that. Filled once from the catalogue
// on an ItemBar; locked items carry their price tags and unlock by coins or
// a rewarded advert; the choice goes to both brushes of the step.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "economy/ButtonSelectColor.h"
#include "economy/ItemBar.h"
#include "economy/ItemChoiceView.h"

namespace ws {

class ItemData;
class ItemDataColor;
class ItemDataColorGradient;
class TagUnlockSpawner;
class WoodturningSkinCustomization;

class WoodturningSprayUIView : public Component {
 public:
  // The button chosen first: the seventh made, gradients counted first.
  static constexpr int kFirstSelection = 6;

  // The bar's layout: its start buttons and template make ButtonSelectColors.
  ItemBar colorBar;
  // Price tags of locked buttons; must outlive the view.
  const TagUnlockSpawner* tagUnlockSpawner = nullptr;
  Handle<WoodturningSkinCustomization> skinCustomization;
  Handle<ButtonSelectColor> selectedButton;
  bool initialized = false;
  int colorIndex = 0;
  int gradientIndex = 0;
  int gradientCount = 0;

  // Fills the bar once and makes the first choice.
  void Initialize();
  void Start() override { Initialize(); }
  // Every showing: filled if needed, and the current choice handed to the brushes again.
  void OnEnable() override;

  void AddColorButton(const ItemDataColor& item);
  void AddGradientButton(const ItemDataColorGradient& item);
  // Unlocked: becomes the choice; locked: starts its unlock.
  void SelectButtonColor(ButtonSelectColor& button);
  // A tap: another unlocked button at or past the remote level first shows the
  // "select_color" interstitial.
  void SelectColorButtonWithInterAds(ButtonSelectColor& button);

 private:
  ButtonSelectColor* Place(int column, float y, const ItemData& item);
  ItemChoiceView* RowOf(const ButtonUnlockBase& button) const;
  void OnChosen(ItemChoiceView& row, ButtonUnlockBase& button);
  void HandOver(const ButtonUnlockBase& button);

  Handle<ItemChoiceView> gradientRow_;
  Handle<ItemChoiceView> colorRow_;
};

}  // namespace ws
