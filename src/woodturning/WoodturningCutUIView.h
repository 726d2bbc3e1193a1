#pragma once
// The chisel row of the cut step: one button per chisel, named after the
// chisel's item id, on the shared item-choice flow. Locked chisels carry
// their price tag and are unlocked by coins or a rewarded advert; choosing
// another chisel may first show an interstitial. The first is always free.
#include <vector>

#include "economy/ItemChoiceView.h"
#include "engine/Handle.h"
#include "woodturning/ButtonSelectChisel.h"

namespace ws {

class TagUnlockSpawner;
class WoodturningSkinCustomization;

class WoodturningCutUIView : public ItemChoiceView {
 public:
  Handle<WoodturningSkinCustomization> customization;
  // Price tags of locked buttons; must outlive the view.
  const TagUnlockSpawner* tagUnlockPack = nullptr;
  std::vector<Handle<ButtonSelectChisel>> chiselButtons;

  // Builds the row's locked and unlocked state and chooses the first chisel.
  void Start() override;

  // What a tap on button `index` does (the interstitial, then the choice).
  void OnClickChisel(int index);
  // Chooses button `index`: unlocked (or forced) it becomes the current chisel,
  // locked it starts the paid or advert unlock.
  void SelectChiselButton(int index, bool forceUnlocked);
};

}  // namespace ws
