#pragma once
// The shop: a popup of tabs (logs, tables, lasers, wood boards), each tab
// button showing one content panel. Which tabs are offered changes with the
// scene (the flow enables them per mode); closing a shop the player opened
// asks for an interstitial first.
#include <vector>

#include "economy/SceneSkinLinks.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/SceneObject.h"
#include "engine/ui/PopupUI.h"
#include "engine/ui/StagedEntrance.h"

namespace ws {

class CanvasGroup;
class Image;
class RectTransform;
class SkinCustomizeUIView;
struct Sprite;

class ShopPopup : public PopupUI {
 public:
  static constexpr int kTabLogs = 0, kTabTables = 1, kTabLasers = 2, kTabWoodBoards = 3;
  static constexpr float kBackgroundOpacity = 0.75f;
  static constexpr float kCloseFadeSeconds = 0.25f;
  // Item cards per row of a tab, and a card's size (canvas units).
  static constexpr int kColumns = 3;
  static constexpr float kCardWidth = 270;
  static constexpr float kCardHeight = 320;

  // The shop in the game's look under `parent` (a canvas's safe area),
  // hidden: the tabs, one item-choice screen a tab (logs, tables, lasers,
  // wood boards) still without cards, and the coins below; `coin` is the
  // counter's icon.
  static ShopPopup& Build(Scene& scene, Transform& parent, const Sprite& coin);
  // One card per catalogue item of each screen's kind, in catalogue order,
  // with its picture; needs the catalogue. A screen with cards keeps them.
  void FillItems();

  Handle<CanvasGroup> canvasGroup;
  Handle<RectTransform> popupRectTransform;
  Handle<Image> backgroundImage;
  // One content panel per tab, and its tab button's picture, same order; a
  // tab button's first child is its icon.
  std::vector<Handle<SceneObject>> views;
  std::vector<Handle<Image>> buttonImages;
  // The distance between tab buttons' centres; the shown tabs stand centred
  // in a row. 0: the tabs stay where they are.
  float tabSpacing = 0;
  Color colorUnselected{1, 1, 1, 1};
  Color colorSelected{0, 0, 0, 1};
  // Closing asks for the "close_shop" interstitial first.
  bool showInterAdsOnCloseShop = false;
  int selectedIndex = -1;
  // The tabs offered, in the order given.
  std::vector<int> availableTabIndices;

  // Hides every tab button, then shows and lists the given ones in order;
  // indices without a tab are left out (logged).
  void SetTabIndicesEnabled(const std::vector<int>& tabIndices);
  // Opens on the first enabled tab.
  void Show() override;
  // Opens on the enabled tab at `index` of the enabled list.
  void Show(int index);
  // Selects tab `index` and opens.
  void ShowIndex(int index);
  // After `delay` seconds of game time it opens as Show(index), and closing
  // it shows no advert. Until then it stays out of the scene, so it takes no
  // tap before it shows.
  void ShowDelayed(int index, float delay);
  // Shows tab `index`'s panel and colours the tab buttons.
  void Select(int index);
  // The interstitial when the player opened the shop, then the close.
  void Close();
  // The close without an advert (also the back key): input stops, the popup
  // fades out over kCloseFadeSeconds, then it deactivates and runs OnHidden.
  void Hide() override;

  // The item-choice screen of kind V on one of the tab panels, or null.
  template <class V>
  V* Screen() const {
    for (const Handle<SceneObject>& v : views)
      if (V* screen = v ? v->GetComponent<V>() : nullptr) return screen;
    return nullptr;
  }
  // Each screen's choices show through the link of its kind from now on.
  void SetSceneSkinLinks(const SceneSkinLinks& links);

  void Dump(nlohmann::ordered_json& out) const override;

 private:
  // Each tab's cards rise in, one after another, whenever the tab shows.
  std::vector<StagedEntrance> entrances_;
  bool closing_ = false;
  Tween pendingShow_;
};

}  // namespace ws
