#pragma once
// The pattern step's screen: a bar of every pattern of the catalogue, each
// locked or unlocked by the shared unlock rules, and a bar of the colours
// the player has unlocked. A pick hands the pattern or the colour to the step,
// which paints it at once; tapping the current pick again paints it again.
// Both bars are filled once per screen object.
#include "economy/ItemBar.h"
#include "economy/ItemChoiceView.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class ButtonSelectColor;
class ButtonSelectPattern;
class ItemDataColor;
class ItemDataPattern;
class TagUnlockSpawner;
class WoodturningPatternPaintStep;

class WoodturningPatternUIView : public Component {
 public:
  Handle<WoodturningPatternPaintStep> stepPattern;
  // Price tags of locked patterns; must outlive the view.
  const TagUnlockSpawner* tagUnlockSpawner = nullptr;
  // The pattern bar (its content and start buttons, ButtonSelectPattern) and the colour
  // bar (ButtonSelectColor).
  ItemBar patternBar;
  ItemBar colorBar;
  // The choice flows of the two bars, made on this object when the view is filled;
  // patternChoice->selectedButton is the pattern chosen.
  Handle<ItemChoiceView> patternChoice;
  Handle<ItemChoiceView> colorChoice;
  bool initialized = false;
  int patternCount = 0;
  int colorCount = 0;

  // Fills both bars once: every pattern with its lock state, then the unlocked colours
  // (the record's, then those the unlock rules give now).
  void Initialize();
  void Start() override { Initialize(); }
  // Each showing: filled if needed, the first colour chosen and given to the step (the
  // pattern choice stays), so the first pattern tapped shows at once.
  void OnEnable() override;

  void AddPatternButton(const ItemDataPattern& itemData);
  void AddColorButton(const ItemDataColor& itemData);
  // A tap on a pattern: chosen if unlocked, else its unlock starts.
  void SelectPatternButton(ButtonSelectPattern& button);
  void SelectButtonColor(ButtonSelectColor& button);
};

}  // namespace ws
