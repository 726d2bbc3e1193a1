/*
 * Builds the shop popup in two stages: first the frame with its title, coin counter, tabs and four
 * empty panels, then the item cards once the catalogue is available. The first stage stores the
 * popup and the panels in GameFlow, and the second finds the panels there, so it has to run after
 * it. Tab buttons, their images and the panels share one index, which is what a press passes to
 * the popup. Cards are added in catalogue order and collected in each panel's view.
 */
#include "content/ShopScreen.h"

#include <string>

#include "content/FitToParent.h"
#include "content/UiKit.h"
#include "economy/ButtonSelectLaser.h"
#include "economy/CashInfoView.h"
#include "economy/ButtonSelectLog.h"
#include "economy/ButtonSelectTable.h"
#include "economy/ButtonSelectWood.h"
#include "economy/LaserSkinCustomizeUIView.h"
#include "economy/LogSkinCustomizeUIView.h"
#include "economy/ShopPopup.h"
#include "economy/TableSkinCustomizeUIVIew.h"
#include "economy/TagUnlockSpawner.h"
#include "economy/WoodboardSkinCustomizeUIView.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/GameFlow.h"
#include "progress/ItemDataCollection.h"
#include "progress/TextLocalize.h"

namespace ws {
namespace {

const Color kDim{0.23f, 0.18f, 0.16f, 1};
constexpr Vector2 kPanelSize{980, 1180};
// The tab row under the title, and the grid's first row under the tabs (from the panel's top).
constexpr float kTabsY = -215;
constexpr float kGridTop = -330;
constexpr float kCloseInset = 30;
constexpr float kCloseSize = 110;

SceneObject& Stretched(Scene& scene, Transform& parent, std::string name) {
  SceneObject& o = scene.CreateObject(std::move(name), &parent);
  RectTransform::Of(o).StretchToParent();
  return o;
}

// The text component and the key are set before UpdateText, which needs both. The label's built-in
// wording stands until that call.
void Localize(Text& text, const char* key) {
  auto& l = text.sceneObject().AddComponent<TextLocalize>();
  l.textComponent = &text;
  l.key = key;
  l.UpdateText();
}

struct Tab {
  const char* button;
  const char* label;
  const char* key;
};
// The order here is the tab index, so it must match the order in which Build adds the panels to
// shop.views. A null key skips localization and leaves the button's own label, as for BOARDS.
constexpr Tab kTabs[] = {{"buttonTabLogs", "LOGS", "shop_logs"},
                         {"buttonTabTables", "TABLES", "shop_tables"},
                         {"buttonTabLasers", "LASERS", "shop_lasers"},
                         {"buttonTabBoards", "BOARDS", nullptr}};

// A tab's panel: the grid's holder, the selection ring first so it lies under the cards.
template <class View>
View& Panel(Scene& scene, Transform& panel, const char* name) {
  SceneObject& o = Stretched(scene, panel, name);
  o.SetActive(false);
  auto& view = o.AddComponent<View>();
  // The ring is 28 units larger than a card in both directions, so 14 units show on every side
  // when it lies centred under one. It stays hidden at first, as no card exists yet to mark.
  SceneObject& ring = UiKit::MakeRect(scene, o.transform(), "selectRectTransform", {0.5f, 1}, {0, kGridTop},
                                      {ShopScreen::kCardWidth + 28, ShopScreen::kCardHeight + 28});
  RectTransform::Of(ring).pivot = {0.5f, 0.5f};
  Image& glow = UiKit::MakeRoundedImage(ring, Palette::kSun, 48);
  glow.raycastTarget = false;
  ring.SetActive(false);
  view.selectRectTransform = &RectTransform::Of(ring);
  return view;
}

// Returns a card's centre, measured from the middle of the panel's top edge. Subtracting 1 puts
// column 1 on the centre line, so the grid is symmetrical with three columns; index 4 would then
// be column 1, row 1, in the middle of the second row. Half a card height is taken off so that the
// first row's top edge, not its centre, lies at kGridTop.
Vector2 CardPosition(int i) {
  const int column = i % ShopScreen::kColumns, row = i / ShopScreen::kColumns;
  return {(column - 1) * (ShopScreen::kCardWidth + 26),
          kGridTop - ShopScreen::kCardHeight / 2 - row * (ShopScreen::kCardHeight + 34)};
}

// Makes one card and appends it to the view's list, so the order of calls is the order of the
// buttons. ButtonKind picks the selection component for the item type, and the item's id becomes
// the object's name.
template <class ButtonKind>
void AddCard(Scene& scene, SkinCustomizeUIView& view, const std::string& id, const Sprite& icon, int index) {
  Button& b = UiKit::MakeButton(scene, view.transform(), id, "", Palette::kCream, {0.5f, 1}, CardPosition(index),
                                {ShopScreen::kCardWidth, ShopScreen::kCardHeight});
  // Centred like the ring, so the ring takes the card's anchored position.
  RectTransform::Of(b.sceneObject()).pivot = {0.5f, 0.5f};
  auto& select = b.sceneObject().AddComponent<ButtonKind>();
  select.button = &b;
  select.image = b.GetComponent<Image>();
  select.image->cornerRadius = 40;
  select.rectTransform = &RectTransform::Of(b.sceneObject());
  select.deselectedColor = Palette::kCream;
  select.selectedColor = Palette::kWhite;
  select.SetSelected(false);
  SceneObject& o = UiKit::MakeRect(scene, b.transform(), "Icon", {0.5f, 0.5f}, {0, 30}, {210, 210});
  auto& picture = o.AddComponent<Image>();
  picture.sprite = icon;
  picture.preserveAspect = true;
  // Touches on the icon have to reach the card's button beneath it.
  picture.raycastTarget = false;
  UiKit::AddLockedLook(scene, select, picture);
  view.itemButtons.push_back(&select);
}

const TagUnlockSpawner& Tags() {
  // MakeDefault returns by value, so the offset and scale set here change the shop's own copy
  // alone. The static keeps that copy alive for the views that point to it.
  static const TagUnlockSpawner tags = [] {
    TagUnlockSpawner t = TagUnlockSpawner::MakeDefault();
    t.anchoredPosition = {0, -112};
    t.scale = 1.15f;
    return t;
  }();
  return tags;
}

}  // namespace

ShopPopup& ShopScreen::Build(Scene& scene, Transform& parent, GameFlow& flow, const Sprite& coin) {
  SceneObject& root = Stretched(scene, parent, "ShopPopup");
  // Hidden before its contents are added, so the half-built popup is not shown.
  root.SetActive(false);
  SceneObject& dim = Stretched(scene, root.transform(), "Background");
  auto& background = dim.AddComponent<Image>();
  background.color = kDim;
  SceneObject& fit = Stretched(scene, root.transform(), "Fit");
  // Asks for 1060 by 1340: the 980 by 1180 panel plus 40 units at each side and 80 above and
  // below.
  fit.AddComponent<FitToParent>().contentSize = kPanelSize + Vector2(80, 160);
  SceneObject& panel = UiKit::MakeRect(scene, fit.transform(), "Main", {0.5f, 0.5f}, {0, 0}, kPanelSize);
  Image& face = UiKit::MakeRoundedImage(panel, {1, 1, 1, 0.96f}, 36);
  face.shadowColor = {0.23f, 0.18f, 0.16f, 0.25f};
  auto& group = panel.AddComponent<CanvasGroup>();
  // The width is 980 - 2 * (30 + 110 + 30) = 640. The close button's room is taken off both sides,
  // though it sits on the right alone, so the title stays centred and clear of it.
  SceneObject& head = UiKit::MakeRect(scene, panel.transform(), "textTitle", {0.5f, 1}, {0, -60},
                                      {kPanelSize.x - 2 * (kCloseInset + kCloseSize + 30), 120});
  Text& title = UiKit::MakeLabel(scene, head.transform(), "Label", "SHOP", 72, Palette::kInk);
  title.wrap = false;
  Localize(title, "title_shop");

  // The coins to spend, below the cards.
  CashInfoView& coins = UiKit::MakeCoinCounter(scene, panel.transform(), coin, {0.5f, 0}, {0, 40});
  if (auto* pill = coins.GetComponent<Image>()) pill->color = Palette::kCream;

  auto& shop = root.AddComponent<ShopPopup>();
  shop.canvasGroup = &group;
  shop.popupRectTransform = &RectTransform::Of(panel);
  shop.backgroundImage = &background;
  shop.colorSelected = Palette::kTeal;
  shop.colorUnselected = Palette::kWhite;
  // The close and tab callbacks share this handle and check it, so a press after the popup is gone
  // does nothing.
  Handle<ShopPopup> h(&shop);
  UiKit::MakeButton(scene, panel.transform(), "buttonClose", "X", Palette::kTomato, {1, 1}, {-kCloseInset, -kCloseInset},
                    {kCloseSize, kCloseSize})
      .onClick.Add([h] {
        if (h) h->Close();
      });

  for (int i = 0; i < 4; ++i) {
    // Subtracting 1.5 centres four tabs: their x values are -339, -113, 113 and 339. At 214 wide
    // and 226 apart they leave gaps of 12.
    Button& tab = UiKit::MakeButton(scene, panel.transform(), kTabs[i].button, kTabs[i].label, Palette::kWhite,
                                    {0.5f, 1}, {(i - 1.5f) * 226, kTabsY}, {214, 110});
    Image& image = *tab.GetComponent<Image>();
    image.lipHeight = 0;  // the face changes colour with the choice; a lip would not
    // The label is looked up by the name of the button's child; without such a child the tab keeps
    // its default text style.
    if (Transform* label = tab.transform().Find("Label")) {
      Text& text = *label->sceneObject().GetComponent<Text>();
      text.fontSize = 44;
      if (kTabs[i].key) Localize(text, kTabs[i].key);
    }
    // The index is captured by value, since the loop variable is gone by the time of a press.
    tab.onClick.Add([h, i] {
      if (h) h->Select(i);
    });
    shop.buttonImages.push_back(&image);
  }
  Transform& body = panel.transform();
  flow.logSkinCustomizeUIView = &Panel<LogSkinCustomizeUIView>(scene, body, "LogSkinCustomizeUIView");
  flow.tableSkinCustomizeUIView = &Panel<TableSkinCustomizeUIVIew>(scene, body, "TableSkinCustomizeUIVIew");
  flow.laserSkinCustomizeUIView = &Panel<LaserSkinCustomizeUIView>(scene, body, "LaserSkinCustomizeUIView");
  flow.woodboardSkinCustomizeUIView = &Panel<WoodboardSkinCustomizeUIView>(scene, body, "WoodboardSkinCustomizeUIView");
  // The views go in the same order as kTabs: logs, tables, lasers, boards. Changing one list
  // without the other would make a tab open the wrong panel.
  for (ItemChoiceView* view : std::initializer_list<ItemChoiceView*>{
           flow.logSkinCustomizeUIView.Get(), flow.tableSkinCustomizeUIView.Get(), flow.laserSkinCustomizeUIView.Get(),
           flow.woodboardSkinCustomizeUIView.Get()}) {
    view->tagUnlockSpawner = &Tags();
    shop.views.push_back(&view->sceneObject());
  }
  flow.shopPopup = &shop;
  return shop;
}

// Can be called again: without a catalogue it returns with nothing changed, and a tab that already
// has cards is skipped, so no card is added twice. A tab whose item list was empty stays open to a
// later call.
void ShopScreen::Fill(Scene& scene, GameFlow& flow) {
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  if (!catalogue) return;
  // A lambda cannot be given the button type as a plain argument, so an empty std::type_identity
  // object carries it, and Kind unpacks it for AddCard. The view and item types are deduced in the
  // same way from the arguments.
  auto fill = [&scene](auto* view, const auto& items, auto iconOf, auto kind) {
    using Kind = typename decltype(kind)::type;
    if (!view || !view->itemButtons.empty()) return;
    int i = 0;
    for (const auto& item : items) AddCard<Kind>(scene, *view, item.GetId(), iconOf(item), i++);
    // A tab showing already builds now.
    if (view->sceneObject().activeInHierarchy()) view->Build();
  };
  auto sprite = [](const auto& item) { return item.iconSprite; };
  // Logs keep their picture in icon, while the other three kinds use iconSprite, hence the
  // separate lambda.
  fill(flow.logSkinCustomizeUIView.Get(), catalogue->itemDataLogs, [](const ItemDataLog& l) { return l.icon; },
       std::type_identity<ButtonSelectLog>{});
  fill(flow.tableSkinCustomizeUIView.Get(), catalogue->itemDataTables, sprite, std::type_identity<ButtonSelectTable>{});
  fill(flow.laserSkinCustomizeUIView.Get(), catalogue->itemDataLasers, sprite, std::type_identity<ButtonSelectLaser>{});
  fill(flow.woodboardSkinCustomizeUIView.Get(), catalogue->itemDataWoodBoards, sprite,
       std::type_identity<ButtonSelectWood>{});
}

}  // namespace ws
