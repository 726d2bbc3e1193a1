#pragma once
// The base of the shop's item-choice screens (logs, tables, lasers, wood
// boards): a row of item buttons named after their items, built once when the
// screen is first enabled, with a selection marker that moves to the choice.
// Each choice is stored in the record and saved at once, and shown on the
// scene through the row's apply hook when the flow has set one.
#include <string_view>
#include <vector>

#include "economy/ItemChoiceView.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"

namespace ws {

class ItemDataCollection;

class SkinCustomizeUIView : public ItemChoiceView {
 public:
  // The marker behind the chosen button (same parent and anchors as the buttons).
  Handle<RectTransform> selectRectTransform;
  // The screen's buttons in order, each named after its item's id (the scene's
  // logButtons, tableButtons ...); built into the row on the first enable.
  std::vector<Handle<ButtonUnlockBase>> itemButtons;

  void Awake() override;
  void OnEnable() override;
  // Looks every button's item up, sets its lock state (the level or day test
  // adds the id) and chooses the record's current id; once, when the
  // catalogue is there. Unlocks the test gave are saved at once.
  void Build();
  bool IsBuilt() const { return built_; }

 protected:
  // The screen's catalogue lookup (GetLog, GetTable ...).
  virtual const ItemData* Lookup(const ItemDataCollection& catalogue, std::string_view id) const = 0;

 private:
  void Chosen(ButtonUnlockBase& button);
  bool built_ = false;
  bool building_ = false;
};

}  // namespace ws
