/*
 * Builds the shop popup in code and runs its tabs, opening and closing. Build makes the frame, the
 * tab buttons and four panels without cards, FillItems adds the cards from the catalogue, and
 * SetTabIndicesEnabled has to list tabs before Show can open one. The ways of opening meet in
 * ShowIndex, which leaves the choice of panel to Select; Close may wait for an advert before Hide
 * fades the popup out. Tab buttons, panels and entrances share one index, the tab number. closing_
 * stops a second close while an advert or fade runs, and callbacks hold a Handle because the shop
 * may be gone by then.
 */
#include "economy/ShopPopup.h"


#include "economy/ButtonSelectLaser.h"
#include "economy/ButtonSelectLog.h"
#include "economy/ButtonSelectTable.h"
#include "economy/ButtonSelectWood.h"
#include "economy/CashInfoView.h"
#include "economy/LaserSkinCustomizeUIView.h"
#include "economy/LogSkinCustomizeUIView.h"
#include "economy/Palette.h"
#include "economy/PopupKit.h"
#include "economy/TableSkinCustomizeUIVIew.h"
#include "economy/TagUnlockSpawner.h"
#include "economy/UiKit.h"
#include "economy/WoodboardSkinCustomizeUIView.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ItemDataCollection.h"
#include "services/AdsUtility.h"

namespace ws {

namespace {

// A tab button's icon: the first picture (or text) among its children.
Graphic* IconOf(Image& tab) {
  Transform& t = tab.transform();
  for (int i = 0; i < t.childCount(); ++i)
    if (auto* g = t.GetChild(i)->sceneObject().GetComponent<Graphic>()) return g;
  return nullptr;
}

constexpr Vector2 kPanelSize{980, 1180};
// The tab row under the title, and the grid's first row under the tabs (from the panel's top).
constexpr float kTabsY = -215;
constexpr float kTabSpacing = 226;
constexpr float kGridTop = -330;

// One tab button: its object name, its caption and the key the caption is localized by. With a
// null key the caption stays as written, as for BOARDS. The order in kTabs must match kTabLogs to
// kTabWoodBoards and the order in which Build makes the panels.
struct Tab {
  const char* button;
  const char* label;
  const char* key;
};
constexpr Tab kTabs[] = {{"buttonTabLogs", "LOGS", "shop_logs"},
                         {"buttonTabTables", "TABLES", "shop_tables"},
                         {"buttonTabLasers", "LASERS", "shop_lasers"},
                         {"buttonTabBoards", "BOARDS", nullptr}};

// A tab's panel: the grid's holder, the selection ring first so it lies under the cards.
template <class View>
View& Panel(Scene& scene, Transform& panel, const char* name) {
  SceneObject& o = PopupKit::Stretched(scene, panel, name);
  // The panel stays off until Select turns it on, which is also when the screen's OnEnable gets to
  // run.
  o.SetActive(false);
  auto& view = o.AddComponent<View>();
  // The ring is 28 units larger than a card each way, 298 by 348, so a border of 14 shows around
  // the chosen card.
  SceneObject& ring = UiKit::MakeRect(scene, o.transform(), "selectRectTransform", {0.5f, 1}, {0, kGridTop},
                                      {ShopPopup::kCardWidth + 28, ShopPopup::kCardHeight + 28});
  RectTransform::Of(ring).pivot = {0.5f, 0.5f};
  Image& glow = UiKit::MakeRoundedImage(ring, Palette::kSun, 48);
  glow.raycastTarget = false;
  ring.SetActive(false);
  view.selectRectTransform = &RectTransform::Of(ring);
  return view;
}

// The centre of card i, measured from the panel's top centre. Card 4 is column 1, row 1: x = 0 *
// 296 = 0 and y = -330 - 160 - 354 = -844. Taking 1 from the column centres the grid only while
// kColumns is 3.
Vector2 CardPosition(int i) {
  const int column = i % ShopPopup::kColumns, row = i / ShopPopup::kColumns;
  return {(column - 1) * (ShopPopup::kCardWidth + 26),
          kGridTop - ShopPopup::kCardHeight / 2 - row * (ShopPopup::kCardHeight + 34)};
}

// Makes one item card and appends it to the screen's itemButtons. The button is named after the
// item's id because SkinCustomizeUIView::Build finds the item again by that name. It must run
// before the screen's Build, which takes in the row just once.
template <class ButtonKind>
void AddCard(Scene& scene, SkinCustomizeUIView& view, const std::string& id, const Sprite& icon, int index) {
  Button& b = UiKit::MakeButton(scene, view.transform(), id, "", Palette::kCream, {0.5f, 1}, CardPosition(index),
                                {ShopPopup::kCardWidth, ShopPopup::kCardHeight});
  // Centred like the ring, so the ring takes the card's anchored position.
  RectTransform::Of(b.sceneObject()).pivot = {0.5f, 0.5f};
  auto& select = b.sceneObject().AddComponent<ButtonKind>();
  select.button = &b;
  select.image = b.GetComponent<Image>();
  select.image->cornerRadius = 40;
  select.rectTransform = &RectTransform::Of(b.sceneObject());
  select.deselectedColor = Palette::kCream;
  select.selectedColor = Palette::kWhite;
  // Each card starts unselected; the screen's Build later picks the one in the player's record.
  select.SetSelected(false);
  b.sceneObject().AddComponent<CanvasGroup>();  // it fades in with its tab's entrance
  SceneObject& o = UiKit::MakeRect(scene, b.transform(), "Icon", {0.5f, 0.5f}, {0, 30}, {210, 210});
  auto& picture = o.AddComponent<Image>();
  picture.sprite = icon;
  picture.preserveAspect = true;
  // The picture lies over the card, so it must let taps through to the button beneath.
  picture.raycastTarget = false;
  UiKit::AddLockedLook(scene, select, picture);
  view.itemButtons.push_back(&select);
}

// One spawner for the four screens. It is static because the screens keep its address, which
// therefore has to stay valid for as long as they live. Its position and scale replace those of
// MakeDefault to suit the larger shop cards.
const TagUnlockSpawner& Tags() {
  static const TagUnlockSpawner tags = [] {
    TagUnlockSpawner t = TagUnlockSpawner::MakeDefault();
    t.anchoredPosition = {0, -112};
    t.scale = 1.15f;
    return t;
  }();
  return tags;
}

}  // namespace

// The returned shop has no cards and no enabled tabs, so Show logs an error and opens nothing
// until SetTabIndicesEnabled has been called.
ShopPopup& ShopPopup::Build(Scene& scene, Transform& parent, const Sprite& coin) {
  PopupKit::Frame f = PopupKit::MakeFrame(scene, parent, "ShopPopup", kPanelSize, "title_shop", "SHOP");
  auto& shop = PopupKit::Attach(f, &ShopPopup::popupRectTransform);
  shop.colorSelected = Palette::kTeal;
  shop.colorUnselected = Palette::kWhite;
  shop.tabSpacing = kTabSpacing;
  Transform& panel = f.panel->transform();
  Handle<ShopPopup> h(&shop);
  PopupKit::CloseButton(scene, panel).onClick.Add([h] {
    if (h) h->Close();
  });
  // The coins to spend, below the cards.
  CashInfoView& coins = UiKit::MakeCoinCounter(scene, panel, coin, {0.5f, 0}, {0, 40});
  if (auto* pill = coins.GetComponent<Image>()) pill->color = Palette::kCream;

  for (int i = 0; i < 4; ++i) {
    // The four buttons stand at x = -339, -113, 113 and 339, centred on the panel.
    // SetTabIndicesEnabled moves them when fewer are offered.
    Button& tab = UiKit::MakeButton(scene, panel, kTabs[i].button, kTabs[i].label, Palette::kWhite, {0.5f, 1},
                                    {(i - 1.5f) * kTabSpacing, kTabsY}, {214, 110});
    Image& image = *tab.GetComponent<Image>();
    image.lipHeight = 0;  // the face changes colour with the choice; a lip would not
    if (Transform* label = tab.transform().Find("Label")) {
      // One size for the row, the size the longest caption fits at.
      Text& text = *label->sceneObject().GetComponent<Text>();
      text.fontSize = text.resizeTextMaxSize = 36;
      if (kTabs[i].key) PopupKit::Localize(text, kTabs[i].key);
    }
    tab.onClick.Add([h, i] {
      if (h) h->Select(i);
    });
    shop.buttonImages.push_back(&image);
  }
  // A braced list is evaluated from left to right, so the panels are created and stored in tab
  // order and views[i] belongs to kTabs[i].
  for (SkinCustomizeUIView* view : std::initializer_list<SkinCustomizeUIView*>{
           &Panel<LogSkinCustomizeUIView>(scene, panel, "LogSkinCustomizeUIView"),
           &Panel<TableSkinCustomizeUIVIew>(scene, panel, "TableSkinCustomizeUIVIew"),
           &Panel<LaserSkinCustomizeUIView>(scene, panel, "LaserSkinCustomizeUIView"),
           &Panel<WoodboardSkinCustomizeUIView>(scene, panel, "WoodboardSkinCustomizeUIView")}) {
    view->tagUnlockSpawner = &Tags();
    shop.views.push_back(&view->sceneObject());
  }
  return shop;
}

// Without a catalogue nothing changes, and the call can be repeated later. The screens are found
// by type, so one that is absent is skipped.
void ShopPopup::FillItems() {
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  if (!catalogue) return;
  Scene& s = scene();
  // Fills one screen unless it already has cards, which makes a second FillItems harmless to them.
  // `kind` carries no data; it passes the button class to the generic lambda as a type.
  auto fill = [&s](SkinCustomizeUIView* view, const auto& items, auto iconOf, auto kind) {
    using Kind = typename decltype(kind)::type;
    if (!view || !view->itemButtons.empty()) return;
    int i = 0;
    for (const auto& item : items) AddCard<Kind>(s, *view, item.GetId(), iconOf(item), i++);
    // A tab showing already builds now.
    if (view->sceneObject().activeInHierarchy()) view->Build();
  };
  // Logs keep their picture in `icon`, the other kinds in `iconSprite`, hence the separate getter
  // for logs.
  auto sprite = [](const auto& item) { return item.iconSprite; };
  fill(Screen<LogSkinCustomizeUIView>(), catalogue->itemDataLogs, [](const ItemDataLog& l) { return l.icon; },
       std::type_identity<ButtonSelectLog>{});
  fill(Screen<TableSkinCustomizeUIVIew>(), catalogue->itemDataTables, sprite, std::type_identity<ButtonSelectTable>{});
  fill(Screen<LaserSkinCustomizeUIView>(), catalogue->itemDataLasers, sprite, std::type_identity<ButtonSelectLaser>{});
  fill(Screen<WoodboardSkinCustomizeUIView>(), catalogue->itemDataWoodBoards, sprite,
       std::type_identity<ButtonSelectWood>{});
  // One entrance for each view, so that Select can use the tab number for both. A view without a
  // screen keeps an empty entrance, and the rows are made anew on each call.
  entrances_.assign(views.size(), {});
  for (size_t i = 0; i < views.size(); ++i) {
    auto* view = views[i] ? views[i]->GetComponent<SkinCustomizeUIView>() : nullptr;
    if (!view) continue;
    StagedEntrance& entrance = entrances_[i];
    entrance.liftDistance = 40;
    entrance.liftDuration = 0.3f;
    entrance.liftDelayInterval = 0.04f;
    std::vector<StagedEntrance::Row> rows;
    for (const Handle<ButtonUnlockBase>& b : view->itemButtons)
      if (b) rows.push_back({b->rectTransform, b->GetComponent<CanvasGroup>()});
    entrance.SetRows(std::move(rows));
  }
}

// Replaces the hooks alone; nothing is applied to the scene at this moment.
void ShopPopup::SetSceneSkinLinks(const SceneSkinLinks& links) {
  if (auto* v = Screen<LogSkinCustomizeUIView>()) v->rules.apply = links.log;
  if (auto* v = Screen<TableSkinCustomizeUIVIew>()) v->rules.apply = links.table;
  if (auto* v = Screen<LaserSkinCustomizeUIView>()) v->rules.apply = links.laser;
  if (auto* v = Screen<WoodboardSkinCustomizeUIView>()) v->rules.apply = links.woodBoard;
}

// Enabled buttons close ranks around the centre in the order given. For {0, 2} the middle is 0.5,
// so tab 0 goes to x = -113 and tab 2 to 113. The selected tab is left as it was; the next opening
// chooses one.
void ShopPopup::SetTabIndicesEnabled(const std::vector<int>& tabIndices) {
  availableTabIndices.clear();
  for (const Handle<Image>& b : buttonImages)
    if (b) b->sceneObject().SetActive(false);
  for (int index : tabIndices) {
    if (index < 0 || index >= static_cast<int>(buttonImages.size())) {
      log::error("ShopPopup: there is no tab {}", index);
      continue;
    }
    if (buttonImages[static_cast<size_t>(index)]) buttonImages[static_cast<size_t>(index)]->sceneObject().SetActive(true);
    availableTabIndices.push_back(index);
  }
  if (tabSpacing <= 0) return;
  // The count becomes a float before 1 is subtracted, so an empty list gives -0.5 and not a
  // wrapped unsigned value.
  const float middle = (static_cast<float>(availableTabIndices.size()) - 1) / 2;
  for (size_t k = 0; k < availableTabIndices.size(); ++k)
    if (Image* tab = buttonImages[static_cast<size_t>(availableTabIndices[k])].Get())
      RectTransform::Of(tab->sceneObject()).anchoredPosition.x = (static_cast<float>(k) - middle) * tabSpacing;
}

void ShopPopup::Show() { Show(0); }

// `index` is a place in the enabled list, not a tab number: with {1, 3} enabled, Show(1) opens tab
// 3.
void ShopPopup::Show(int index) {
  if (index < 0 || index >= static_cast<int>(availableTabIndices.size())) {
    log::error("ShopPopup: no enabled tab at place {} ({} enabled)", index, availableTabIndices.size());
    return;
  }
  ShowIndex(availableTabIndices[static_cast<size_t>(index)]);
}

void ShopPopup::ShowIndex(int index) {
  if (index < 0 || index >= static_cast<int>(views.size())) {
    log::error("ShopPopup: there is no tab {}", index);
    return;
  }
  // Drops a waiting ShowDelayed, which would otherwise open the shop again and switch the closing
  // advert off.
  pendingShow_.Kill();
  closing_ = false;
  PopupUI::Show();
  Select(index);
  // Set at each opening, so ShowDelayed has to clear it after its Show and not before.
  showInterAdsOnCloseShop = true;
  PlayShowAnimation(popupRectTransform.Get(), canvasGroup.Get(), backgroundImage.Get(), kBackgroundOpacity);
}

// A newer call replaces one still waiting. The place is checked when the delay ends, against the
// tabs enabled at that time.
void ShopPopup::ShowDelayed(int index, float delay) {
  pendingShow_.Kill();
  Handle<ShopPopup> self(this);
  pendingShow_ = Tween::DelayedCall(delay, [self, index] {
                   if (!self) return;
                   self->Show(index);
                   self->showInterAdsOnCloseShop = false;
                 }).SetTarget(this);
}

void ShopPopup::Select(int index) {
  if (index < 0 || index >= static_cast<int>(views.size())) {
    log::error("ShopPopup: there is no tab {}", index);
    return;
  }
  // The old panel is switched off only on a real change. Selecting the current tab again keeps its
  // panel on and replays the entrance.
  if (index != selectedIndex) {
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(views.size()) && views[static_cast<size_t>(selectedIndex)])
      views[static_cast<size_t>(selectedIndex)]->SetActive(false);
    selectedIndex = index;
  }
  if (views[static_cast<size_t>(index)]) views[static_cast<size_t>(index)]->SetActive(true);
  // entrances_ is empty until FillItems has run, hence the size check.
  if (static_cast<size_t>(index) < entrances_.size()) entrances_[static_cast<size_t>(index)].Play();
  for (size_t i = 0; i < buttonImages.size(); ++i) {
    if (!buttonImages[i]) continue;
    const bool selected = static_cast<int>(i) == index;
    buttonImages[i]->color = selected ? colorSelected : colorUnselected;
    // The icon takes the opposite colour to its button's face, so it stands out in both states.
    if (Graphic* icon = IconOf(*buttonImages[i])) icon->color = selected ? colorUnselected : colorSelected;
  }
}

// Does nothing when the shop is hidden or already closing. Without the advert flag it goes
// straight to Hide.
void ShopPopup::Close() {
  if (closing_ || !sceneObject().activeSelf()) return;
  if (!showInterAdsOnCloseShop) {
    Hide();
    return;
  }
  // Taps during the advert reach nothing here; the close follows it once.
  closing_ = true;
  if (canvasGroup) canvasGroup->interactable = false;
  Handle<ShopPopup> self(this);
  AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval("close_shop", [self] {
    if (!self) return;
    // Must be cleared before Hide, which returns at once while closing_ is set.
    self->closing_ = false;
    self->Hide();
  });
}

void ShopPopup::Hide() {
  // Comes before the early return so that hiding a shop still waiting to open cancels that
  // opening.
  pendingShow_.Kill();
  if (closing_ || !sceneObject().activeSelf()) return;
  closing_ = true;
  Handle<ShopPopup> self(this);
  // Ends the close after the fade, or at once without a canvas group. Input is switched back on
  // here so the next opening accepts taps.
  auto done = [self] {
    if (!self) return;
    self->closing_ = false;
    if (self->canvasGroup) self->canvasGroup->interactable = true;
    self->PopupUI::Hide();
  };
  if (!canvasGroup) {
    done();
    return;
  }
  canvasGroup->interactable = false;
  // Stops tweens already running on the group, so an unfinished opening animation does not fight
  // the fade over alpha.
  TweenManager::Instance().KillTarget(canvasGroup.Get());
  Handle<CanvasGroup> group = canvasGroup;
  Tween::To<float>([group] { return group ? group->alpha : 0.0f; },
                   [group](float a) {
                     if (group) group->alpha = a;
                   },
                   0.0f, kCloseFadeSeconds)
      .SetTarget(canvasGroup.Get())
      .OnComplete(done);
}

void ShopPopup::Dump(nlohmann::ordered_json& out) const {
  out["selectedIndex"] = selectedIndex;
  out["availableTabIndices"] = availableTabIndices;
  out["showInterAdsOnCloseShop"] = showInterAdsOnCloseShop;
}

}  // namespace ws
