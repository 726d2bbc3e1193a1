#pragma once
// The woodlaser spray screen: the colour bar (gradients along the lower row,
// the first colours above them, then two colours to a column), and the finish
// and reset buttons that appear once a spray touch ends. A tap on a colour
// chooses it at once; locked ones unlock by coins or a rewarded advert.
#include <vector>

#include "economy/ButtonSelectColor.h"
#include "economy/ItemBar.h"
#include "economy/ItemChoiceView.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/PopupUI.h"

namespace ws {

class ItemData;
class ItemDataColor;
class ItemDataColorGradient;
class TagUnlockSpawner;
class TutorialCurl;
class WoodLaserSkinCustomization;

class WoodLaserSprayUIView : public PopupUI {
 public:
  // The button chosen first: the seventh made, gradients counted first.
  static constexpr int kFirstSelection = 6;

  ItemBar colorBar;
  const TagUnlockSpawner* tagUnlockSpawner = nullptr;
  Handle<TutorialCurl> tutorialCurl;
  Handle<SceneObject> buttonReset;
  Handle<SceneObject> buttonFinish;
  Handle<WoodLaserSkinCustomization> skinCustomization;
  Handle<ButtonSelectColor> selectedButton;
  Callback<> OnReset;
  Callback<> OnFinish;
  bool initialized = false;
  int colorIndex = 0;
  int gradientIndex = 0;
  int gradientCount = 0;

  void Initialize();
  void Start() override { Initialize(); }
  void OnEnable() override;

  void AddColorButton(const ItemDataColor& item);
  void AddGradientButton(const ItemDataColorGradient& item);
  // Unlocked: becomes the choice at once; locked: starts its unlock.
  void SelectButtonColor(ButtonSelectColor& button);

  // Both the finish and the reset button.
  void SetFinishButtonActive(bool flag);
  void SetResetButtonActive(bool flag);
  // The finish button: its interstitial, then OnFinish.
  void Finish();
  // The reset button: its interstitial, then OnReset.
  void ResetState();

 private:
  ButtonSelectColor* Place(int column, float y, const ItemData& item);
  ItemChoiceView* RowOf(const ButtonUnlockBase& button) const;
  void OnChosen(ItemChoiceView& row, ButtonUnlockBase& button);
  void HandOver(const ButtonUnlockBase& button);

  Handle<ItemChoiceView> gradientRow_;
  Handle<ItemChoiceView> colorRow_;
};

}  // namespace ws
