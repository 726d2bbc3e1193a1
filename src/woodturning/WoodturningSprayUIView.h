#pragma once
// The colour bar of the lathe's spray screen (a ColorChoiceBar): locked items
// carry their price tags and unlock by coins or a rewarded advert; choosing
// another colour may show an interstitial; the choice goes to both brushes of
// the step.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "economy/ColorChoiceBar.h"

namespace ws {

class TagUnlockSpawner;
class WoodturningSkinCustomization;

class WoodturningSprayUIView : public Component {
 public:
  // The bar's layout: its start buttons and template make ButtonSelectColors.
  ColorChoiceBar colorBar;
  // Price tags of locked buttons; must outlive the view.
  const TagUnlockSpawner* tagUnlockSpawner = nullptr;
  Handle<WoodturningSkinCustomization> skinCustomization;
  bool initialized = false;

  // Fills the bar once and makes the first choice.
  void Initialize();
  void Start() override { Initialize(); }
  // Every showing: filled if needed, and the current choice handed to the brushes again.
  void OnEnable() override;
};

}  // namespace ws
