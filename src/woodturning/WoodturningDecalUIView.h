#pragma once
// The decal step's screen: one bar of every decal of the catalogue, locked or
// unlocked by the shared unlock rules. The chosen decal becomes the decal
// painter's brush; the first decal is chosen when the bar is filled, and the
// choice is handed to the painter again every time the screen shows.
#include "economy/ItemBar.h"
#include "economy/ItemChoiceView.h"
#include "engine/Handle.h"

namespace ws {

class ButtonSelectDecal;
class ItemDataDecal;
class Painter;

class WoodturningDecalUIView : public ItemChoiceView {
 public:
  // The decal step's painter.
  Handle<Painter> painter;
  // The bar: its content and start buttons (ButtonSelectDecal).
  ItemBar decalBar;
  bool initialized = false;
  int decalCount = 0;

  // Fills the bar once, every decal with its lock state, and chooses the first.
  void Initialize();
  void Start() override { Initialize(); }
  // Each showing: filled if needed, the current decal handed to the painter again.
  void OnEnable() override;

  void AddDecalButton(const ItemDataDecal& itemData);
  // A tap on a decal: chosen if unlocked, else its unlock starts.
  void SelectDecalButton(ButtonSelectDecal& button);

 private:
  void GiveToPainter(const ButtonUnlockBase& button);
};

}  // namespace ws
