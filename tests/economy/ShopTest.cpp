/*
 * Tests the shop in two parts: the item screens, where skins are unlocked and chosen, and the
 * frame of tabs and panels around them. The four screens run through the same parameterised tests,
 * with a table of pointers to members telling which record fields, level counter and advert
 * position belong to which. In these tests a screen must be fully wired before it is activated,
 * because activation builds its buttons from the catalogue and the record. Choices are then
 * followed through the live record, the apply callback and the flushed store. The frame's tests
 * cover tab selection, layout, colours and the close advert.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../progress/CatalogueTestSupport.h"
#include "../services/AdsTestFixture.h"
#include "economy/ButtonSelectLog.h"
#include "economy/LaserSkinCustomizeUIView.h"
#include "economy/LogSkinCustomizeUIView.h"
#include "economy/ShopPopup.h"
#include "economy/TableSkinCustomizeUIVIew.h"
#include "economy/TagUnlockByCoin.h"
#include "economy/TagUnlockByLevel.h"
#include "economy/TagUnlockSpawner.h"
#include "economy/WoodboardSkinCustomizeUIView.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ItemDataCollectionProxy.h"
#include "progress/UserData.h"
#include "services/AdsPosition.h"

namespace ws {
namespace {

// Per kind: the free first item, one for coins, one for a level, one for an advert.
const char* kCatalogue = R"({
  "itemDataLogs": [
    {"id": "log_pine", "icon": "i", "mainMaterial": "m", "peerMaterial": "p"},
    {"id": "log_oak", "icon": "i", "mainMaterial": "m", "peerMaterial": "p", "currencyType": 3824, "amount": 300},
    {"id": "log_cherry", "icon": "i", "mainMaterial": "m", "peerMaterial": "p", "currencyType": 6842, "amount": 5},
    {"id": "log_walnut", "icon": "i", "mainMaterial": "m", "peerMaterial": "p", "currencyType": 4893}],
  "itemDataTables": [
    {"id": "table_1", "iconSprite": "i", "texture": "t", "offset": [0, 0], "scale": [1, 1]},
    {"id": "table_2", "iconSprite": "i", "texture": "t", "offset": [0, 0], "scale": [1, 1], "currencyType": 3824, "amount": 300},
    {"id": "table_3", "iconSprite": "i", "texture": "t", "offset": [0, 0], "scale": [1, 1], "currencyType": 6842, "amount": 5},
    {"id": "table_0", "iconSprite": "i", "texture": "t", "offset": [0, 0], "scale": [1, 1], "currencyType": 4893}],
  "itemDataLasers": [
    {"id": "laser_0", "iconSprite": "i", "laserController": "l"},
    {"id": "laser_1", "iconSprite": "i", "laserController": "l", "currencyType": 3824, "amount": 300},
    {"id": "laser_3", "iconSprite": "i", "laserController": "l", "currencyType": 6842, "amount": 5},
    {"id": "laser_2", "iconSprite": "i", "laserController": "l", "currencyType": 4893}],
  "itemDataWoodBoards": [
    {"id": "wood_board_0", "iconSprite": "i", "barkTexture": "b", "barkNormalMap": "b", "woodTexture": "w", "woodNormalMap": "w"},
    {"id": "wood_board_1", "iconSprite": "i", "barkTexture": "b", "barkNormalMap": "b", "woodTexture": "w", "woodNormalMap": "w", "currencyType": 3824, "amount": 300},
    {"id": "wood_board_4", "iconSprite": "i", "barkTexture": "b", "barkNormalMap": "b", "woodTexture": "w", "woodNormalMap": "w", "currencyType": 6842, "amount": 5},
    {"id": "wood_board_3", "iconSprite": "i", "barkTexture": "b", "barkNormalMap": "b", "woodTexture": "w", "woodNormalMap": "w", "currencyType": 4893}]
})";

// One item-choice screen of the shop: how it is made, its record fields, the
// level counter it must read and one it must not, its item ids in catalogue
// order (free, coins, level, advert) and its advert position.
struct Screen {
  const char* name;
  // Returns the base type, so that one test body can drive any of the four view classes.
  std::function<SkinCustomizeUIView&(SceneObject&)> make;
  // Pointers to members name a field without naming a record, so the same entry works on the live
  // record and on one parsed from the store.
  std::vector<std::string> UserData::*unlocked;
  std::string UserData::*current;
  int32_t UserData::*counter;
  // Given a misleading value in the level test, so that a screen reading the wrong counter fails.
  int32_t UserData::*otherCounter;
  std::vector<std::string> ids;
  const char* position;
};

// GoogleTest finds this by argument lookup and prints the name; without it the parameter would
// appear as raw bytes.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

template <class View>
std::function<SkinCustomizeUIView&(SceneObject&)> Make() {
  // The explicit return type matters: without it the lambda would deduce a value and try to return
  // a copy of the component.
  return [](SceneObject& o) -> SkinCustomizeUIView& { return o.AddComponent<View>(); };
}

const std::vector<Screen>& Screens() {
  // Built on the first call, so the table is ready whenever the test parameters ask for it,
  // whatever the order of static initialisation.
  static const std::vector<Screen> screens{
      {"LogSkinCustomizeUIView", Make<LogSkinCustomizeUIView>(), &UserData::unlockedLogIds, &UserData::currentLogId,
       &UserData::woodturningLevel, &UserData::woodCarveLevel, {"log_pine", "log_oak", "log_cherry", "log_walnut"},
       "unlock_log"},
      {"TableSkinCustomizeUIVIew", Make<TableSkinCustomizeUIVIew>(), &UserData::unlockTableIds,
       &UserData::currentTableId, &UserData::woodturningLevel, &UserData::woodCarveLevel,
       {"table_1", "table_2", "table_3", "table_0"}, "unlock_table"},
      // The board modes' screens read the woodcarve level, not the woodlaser one.
      {"LaserSkinCustomizeUIView", Make<LaserSkinCustomizeUIView>(), &UserData::unlockedLaserIds,
       &UserData::currentLaserId, &UserData::woodCarveLevel, &UserData::woodLaserLevel,
       {"laser_0", "laser_1", "laser_3", "laser_2"}, "unlock_laser"},
      {"WoodboardSkinCustomizeUIView", Make<WoodboardSkinCustomizeUIView>(), &UserData::unlockedWoodBoardIds,
       &UserData::currentWoodBoardId, &UserData::woodCarveLevel, &UserData::woodLaserLevel,
       {"wood_board_0", "wood_board_1", "wood_board_4", "wood_board_3"}, "unlock_wood"},
  };
  return screens;
}

bool Has(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The base fixture is not a parameterised one, so the parameter interface is added beside it.
class SkinScreenTest : public test::AdsFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  SkinScreenTest() {
    UserData::SetClock(&clock);
    // Drops any record left in the static pointer before loading, so that a test starts from its
    // own store.
    UserData::Unload();
    UserData::Load(false);
    ItemDataCollection::LoadReport report;
    catalogue = std::make_shared<ItemDataCollection>(test::ParseCatalogue(kCatalogue, report, assets));
    // A mistake in the JSON above shows up here and not as a puzzling failure in a screen.
    EXPECT_TRUE(report.ok());
    scene->CreateObject("catalogue").AddComponent<ItemDataCollectionProxy>().itemDataCollection = catalogue;
    spawner = TagUnlockSpawner::MakeDefault();
  }
  ~SkinScreenTest() override {
    // The scene belongs to the base class and would otherwise outlive the spawner and the applied
    // list, which its views refer to. It also goes before the record is unloaded.
    scene.reset();
    UserData::Unload();
    UserData::SetClock(nullptr);
  }
  // Looks up the current record on each call, because a test may unload it and load another.
  static UserData& user() { return *UserData::current; }
  const Screen& S() const { return GetParam(); }

  // The screen as the shop builds it: its buttons named after the ids, the
  // marker beside them, shown (so it builds) unless `show` is false.
  SkinCustomizeUIView& Build(std::vector<std::string> ids = {}, bool show = true) {
    // An empty list stands for the screen's own four ids.
    if (ids.empty()) ids = S().ids;
    SceneObject& o = scene->CreateObject(S().name);
    // Kept inactive while the references are filled in, since activation is what builds the
    // screen.
    o.SetActive(false);
    SkinCustomizeUIView& view = S().make(o);
    view.tagUnlockSpawner = &spawner;
    // Records the id instead of changing a scene, so a test can see what was applied and how
    // often.
    view.rules.apply = [this](const std::string& id) { applied.push_back(id); };
    SceneObject& marker = scene->CreateObject("selectRectTransform", &o.transform());
    view.selectRectTransform = &marker.AddComponent<RectTransform>();
    float x = 0;
    for (const std::string& id : ids) {
      SceneObject& b = scene->CreateObject(id, &o.transform());
      auto& button = b.AddComponent<ButtonSelectLog>();
      button.rectTransform = &b.AddComponent<RectTransform>();
      // Buttons stand at x = 100, 200, 300 and so on; the distinct places let the marker's
      // position tell which button it is on.
      button.rectTransform->anchoredPosition = {x += 100, 50};
      button.button = &b.AddComponent<Button>();
      view.itemButtons.push_back(&button);
    }
    if (show) o.SetActive(true);
    return view;
  }
  // An unknown id is a non-fatal failure; the first button is returned only because a reference is
  // needed to go on.
  ButtonUnlockBase& B(SkinCustomizeUIView& view, const std::string& id) {
    for (auto& b : view.buttons)
      if (b->GetId() == id) return *b;
    ADD_FAILURE() << "no button " << id;
    return *view.buttons.front();
  }
  // The record as the last save left it on the device.
  std::optional<UserData> Saved() {
    std::string error;
    // Reads the flushed store, not the live record, so a change that was made but never saved is
    // not found. A missing key or another value type throws, which fails the test.
    auto saved = UserData::FromJson(std::get<std::string>(store.flushed().at("user_data")), error);
    EXPECT_TRUE(saved) << error;
    return saved;
  }

  test::FakeItemAssets assets;
  std::shared_ptr<ItemDataCollection> catalogue;
  TagUnlockSpawner spawner;
  std::vector<std::string> applied;
};

TEST_P(SkinScreenTest, ANewRecordShowsItsDefaultChosenWithTheMarkerOnItAndTheOthersTagged) {
  SkinCustomizeUIView& view = Build();
  ASSERT_TRUE(view.IsBuilt());
  ASSERT_EQ(view.buttons.size(), 4u);
  ASSERT_TRUE(view.selectedButton);
  EXPECT_EQ(view.selectedButton->GetId(), S().ids[0]);
  // The member pointer operator binds more loosely than the call and the dot, so this reads the
  // field named by S().current from the record.
  EXPECT_EQ(user().*S().current, S().ids[0]);
  EXPECT_TRUE(view.selectRectTransform->sceneObject().activeSelf());
  EXPECT_EQ(view.selectRectTransform->anchoredPosition, B(view, S().ids[0]).rectTransform->anchoredPosition);

  ButtonUnlockBase& cash = B(view, S().ids[1]);
  EXPECT_FALSE(cash.IsUnlocked());
  // The cast gives null both when there is no tag and when the tag is of another kind, so the next
  // line checks for both.
  auto* coin = dynamic_cast<TagUnlockByCoin*>(cash.tagUnlockInstance.Get());
  ASSERT_NE(coin, nullptr) << "a coin item carries its price";
  EXPECT_EQ(coin->textCoin->text, "300");
  auto* level = dynamic_cast<TagUnlockByLevel*>(B(view, S().ids[2]).tagUnlockInstance.Get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->textLevel->text, "LEVEL 5");
  EXPECT_FALSE(B(view, S().ids[3]).IsUnlocked());
}

TEST_P(SkinScreenTest, ALevelItemUnlocksOnTheScreensOwnCounterWhenTheScreenBuilds) {
  struct Case {
    int counter, other;
    bool unlocked;
  };
  // The item asks for level 5: 4 stays locked even though the other counter is at 9, 5 is just
  // enough, and 9 is past it while the other stays at 1.
  for (const Case c : {Case{4, 9, false}, Case{5, 1, true}, Case{9, 1, true}}) {
    SCOPED_TRACE(testing::Message() << "counter " << c.counter << ", other " << c.other);
    UserData::Unload();
    UserData::Load(false);
    user().*S().unlocked = {S().ids[0]};  // the record the case before saved had it
    // Both counters are set before Build, because the level is compared while the screen builds.
    user().*S().counter = c.counter;
    user().*S().otherCounter = c.other;
    // Taken before Build, so that a flush made during building counts.
    const int saves = store.flushCount();
    SkinCustomizeUIView& view = Build();
    EXPECT_EQ(B(view, S().ids[2]).IsUnlocked(), c.unlocked);
    EXPECT_EQ(Has(user().*S().unlocked, S().ids[2]), c.unlocked);
    // The level tag is there exactly as long as the item is locked.
    EXPECT_EQ(B(view, S().ids[2]).tagUnlockInstance.Get() != nullptr, !c.unlocked);
    if (c.unlocked) {
      EXPECT_GT(store.flushCount(), saves) << "the unlock the level gave is saved at once";
      EXPECT_TRUE(Has((*Saved()).*S().unlocked, S().ids[2]));
    }
    // Removes this case's screen and runs a moment, so that it is gone before the next case builds
    // its own.
    scene->Destroy(view.sceneObject());
    Run(0.02);
  }
}

TEST_P(SkinScreenTest, ACoinUnlockIsPaidChosenShownAndSavedAtOnce) {
  SkinCustomizeUIView& view = Build();
  // Discards anything applied while building, so the list holds just what the selections below
  // cause.
  applied.clear();
  // One coin short of the price of 300, the closest balance that must be refused.
  user().money = 299;
  view.Select(B(view, S().ids[1]));
  EXPECT_EQ(user().money, 299) << "too few coins: nothing changes";
  EXPECT_FALSE(B(view, S().ids[1]).IsUnlocked());
  EXPECT_EQ(view.selectedButton->GetId(), S().ids[0]);
  EXPECT_TRUE(applied.empty());

  // Exactly the price is enough and leaves 0.
  user().money = 300;
  view.Select(B(view, S().ids[1]));
  EXPECT_EQ(user().money, 0);
  EXPECT_TRUE(B(view, S().ids[1]).IsUnlocked());
  EXPECT_FALSE(B(view, S().ids[1]).tagUnlockInstance) << "the price tag goes";
  EXPECT_EQ(view.selectedButton->GetId(), S().ids[1]);
  EXPECT_TRUE(B(view, S().ids[1]).IsSelected());
  EXPECT_FALSE(B(view, S().ids[0]).IsSelected());
  EXPECT_EQ(view.selectRectTransform->anchoredPosition, B(view, S().ids[1]).rectTransform->anchoredPosition);
  EXPECT_EQ(applied, std::vector<std::string>{S().ids[1]}) << "shown on the scene at once";
  // Parsed once after the purchase, so money, unlock and choice are checked in the same saved
  // state.
  const auto saved = Saved();
  EXPECT_EQ(saved->money, 0);
  EXPECT_TRUE(Has((*saved).*S().unlocked, S().ids[1]));
  EXPECT_EQ((*saved).*S().current, S().ids[1]) << "the choice is on the device before any quit";

  // Choosing again what is chosen does nothing; choosing the first again is saved too.
  const int saves = store.flushCount();
  // The item is already chosen: no second payment, no second apply and no extra flush.
  view.Select(B(view, S().ids[1]));
  EXPECT_EQ(applied.size(), 1u);
  EXPECT_EQ(store.flushCount(), saves);
  view.Select(B(view, S().ids[0]));
  EXPECT_EQ(applied.back(), S().ids[0]);
  EXPECT_EQ((*Saved()).*S().current, S().ids[0]);
}

TEST_P(SkinScreenTest, AnAdvertUnlockWaitsForTheRewardAndItsPositionIsTheScreens) {
  Boot();
  // The advert has to be loaded before the tap, or there would be none to show.
  sdk.Loaded(AdFormat::Rewarded);
  SkinCustomizeUIView& view = Build();
  applied.clear();
  view.Select(B(view, S().ids[3]));
  // The position is already set at the tap, before any reward arrives.
  EXPECT_EQ(AdsPosition::positionRewarded, S().position);
  EXPECT_FALSE(B(view, S().ids[3]).IsUnlocked()) << "nothing before the reward";
  EXPECT_TRUE(applied.empty());
  sdk.Reward();
  // The unlock may come some frames after the reward, so the test runs until it is seen and gives
  // up at the limit of 2.
  ASSERT_TRUE(RunUntil([&] { return B(view, S().ids[3]).IsUnlocked(); }, 2));
  EXPECT_EQ(view.selectedButton->GetId(), S().ids[3]);
  EXPECT_EQ(applied, std::vector<std::string>{S().ids[3]});
  EXPECT_EQ((*Saved()).*S().current, S().ids[3]);
}

TEST_P(SkinScreenTest, AScreenBuildsOnceOnItsFirstShowingAndABrokenButtonCountsAsUnlocked) {
  // The second id is not in the catalogue, and the screen is left inactive to show that wiring
  // alone builds nothing.
  SkinCustomizeUIView& view = Build({S().ids[0], "no_such_item"}, false);
  EXPECT_FALSE(view.IsBuilt()) << "nothing before the screen shows";
  view.sceneObject().SetActive(true);
  ASSERT_TRUE(view.IsBuilt());
  EXPECT_TRUE(B(view, "no_such_item").IsUnlocked());
  // The unknown id is written to the record as well, not just treated as unlocked on screen.
  EXPECT_TRUE(Has(user().*S().unlocked, "no_such_item"));
  // Hiding and showing again must not add the buttons a second time, which would make four.
  view.sceneObject().SetActive(false);
  view.sceneObject().SetActive(true);
  EXPECT_EQ(view.buttons.size(), 2u) << "built once";
}

// Runs the five tests above for each of the four screens, 20 in all. The class name serves as
// suffix: it is unique and has only characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Shop, SkinScreenTest, ::testing::ValuesIn(Screens()),
                         [](const auto& info) { return std::string(info.param.name); });

// The shop's frame: four tab buttons (each an icon child) and four panels.
class ShopPopupTest : public test::AdsFixture {
 protected:
  ShopPopupTest() {
    SceneObject& root = scene->CreateObject("ShopPopup");
    root.SetActive(false);
    shop = &root.AddComponent<ShopPopup>();
    // The two colours must differ, or a tab and its icon could swap them without a test noticing.
    shop->colorSelected = {0, 0.6f, 0.6f, 1};
    shop->colorUnselected = {1, 1, 1, 1};
    SceneObject& panel = scene->CreateObject("Main", &root.transform());
    shop->popupRectTransform = &panel.AddComponent<RectTransform>();
    shop->canvasGroup = &panel.AddComponent<CanvasGroup>();
    for (int i = 0; i < 4; ++i) {
      SceneObject& tab = scene->CreateObject("tab" + std::to_string(i), &panel.transform());
      tab.AddComponent<RectTransform>();
      shop->buttonImages.push_back(&tab.AddComponent<Image>());
      // The icon hangs under its tab, where the shop has to find it by itself: it is given just
      // the tab images.
      icons.push_back(&scene->CreateObject("icon", &tab.transform()).AddComponent<Image>());
      SceneObject& view = scene->CreateObject("view" + std::to_string(i), &panel.transform());
      view.SetActive(false);
      shop->views.push_back(&view);
    }
  }
  // Reads the tab objects themselves, so the result is in tab order whatever the order of the
  // enabled list.
  std::vector<bool> TabsShown() const {
    std::vector<bool> shown;
    for (auto& b : shop->buttonImages) shown.push_back(b->sceneObject().activeSelf());
    return shown;
  }
  std::vector<bool> PanelsShown() const {
    std::vector<bool> shown;
    for (auto& v : shop->views) shown.push_back(v->activeSelf());
    return shown;
  }

  ShopPopup* shop = nullptr;
  std::vector<Image*> icons;
};

TEST_F(ShopPopupTest, EnabledTabsDecideWhichTabShowOpensOn) {
  struct Case {
    std::vector<int> enabled;
    // A place in the enabled list, not a tab number: with {2, 3} place 1 opens tab 3, and with {1,
    // 0} place 0 opens tab 1.
    int place;  // Show(place); -1 for Show()
    int opened;
    std::vector<bool> tabs;
  };
  for (const Case& c : {Case{{0, 1, 2, 3}, -1, 0, {true, true, true, true}},
                        Case{{2, 3}, -1, 2, {false, false, true, true}},
                        Case{{2, 3}, 1, 3, {false, false, true, true}},
                        Case{{1, 0}, 0, 1, {true, true, false, false}}}) {
    SCOPED_TRACE(testing::Message() << "opened " << c.opened);
    shop->SetTabIndicesEnabled(c.enabled);
    EXPECT_EQ(shop->availableTabIndices, c.enabled);
    EXPECT_EQ(TabsShown(), c.tabs);
    if (c.place < 0)
      shop->Show();
    else
      shop->Show(c.place);
    EXPECT_TRUE(shop->IsShowing());
    EXPECT_EQ(shop->selectedIndex, c.opened);
    // All panels are compared, so one left open by the case before would fail this one.
    std::vector<bool> panels(4, false);
    panels[static_cast<size_t>(c.opened)] = true;
    EXPECT_EQ(PanelsShown(), panels) << "only the opened tab's panel";
    // Switches the shop off directly, skipping the fade and any advert, so that the next case
    // starts from a hidden shop.
    shop->sceneObject().SetActive(false);
  }
}

TEST_F(ShopPopupTest, TheShownTabsStandCentredInARow) {
  shop->tabSpacing = 200;
  auto x = [&](int tab) { return RectTransform::Of(shop->buttonImages[static_cast<size_t>(tab)]->sceneObject()).anchoredPosition.x; };
  shop->SetTabIndicesEnabled({0, 1, 2, 3});
  // The row is centred on 0, so the first of four tabs stands at -(4 - 1) * 200 / 2 = -300 and the
  // rest follow 200 apart.
  EXPECT_EQ(std::vector<float>({x(0), x(1), x(2), x(3)}), std::vector<float>({-300, -100, 100, 300}));
  shop->SetTabIndicesEnabled({2, 3});
  // Hidden tabs leave no gap: two tabs are centred as a pair at -100 and 100, whatever their
  // numbers.
  EXPECT_EQ(std::vector<float>({x(2), x(3)}), std::vector<float>({-100, 100}));
  shop->SetTabIndicesEnabled({1});
  EXPECT_EQ(x(1), 0);
}

TEST_F(ShopPopupTest, TheSelectedTabTakesTheSelectedColourAndItsIconTheOther) {
  shop->SetTabIndicesEnabled({0, 1, 2, 3});
  shop->Show();
  shop->Select(2);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const bool selected = i == 2;
    EXPECT_EQ(shop->buttonImages[static_cast<size_t>(i)]->color, selected ? shop->colorSelected : shop->colorUnselected);
    // The icon takes the opposite colour of its tab, so that it stands out against it in both
    // states.
    EXPECT_EQ(icons[static_cast<size_t>(i)]->color, selected ? shop->colorUnselected : shop->colorSelected);
  }
  EXPECT_EQ(PanelsShown(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(ShopPopupTest, BadTabsAreRefusedAndChangeNothing) {
  // Created before the call whose message it has to catch.
  test::LogCapture log;
  shop->SetTabIndicesEnabled({1, 7, -1});
  // The valid tab of the list is kept; 7 and -1 are dropped one by one and do not spoil the whole
  // list.
  EXPECT_EQ(shop->availableTabIndices, std::vector<int>{1});
  EXPECT_TRUE(log.Contains("no tab 7"));
  // Only place 0 exists now, so this must leave the shop hidden instead of falling back to another
  // tab.
  shop->Show(3);
  EXPECT_FALSE(shop->IsShowing()) << "no enabled tab at that place";
  shop->Show();
  shop->Select(9);
  // Show opened tab 1, and a selection out of range leaves it there.
  EXPECT_EQ(shop->selectedIndex, 1);
}

// A shop the player opened asks for the close interstitial; one opened after
// a delay (by the game, not the player) closes without one.
TEST_F(ShopPopupTest, OnlyAShopThePlayerOpenedAsksForTheCloseAdvert) {
  BootPastHold();
  shop->SetTabIndicesEnabled({0, 1, 2, 3});
  shop->Show();
  EXPECT_TRUE(shop->showInterAdsOnCloseShop);
  Run(0.5);
  shop->Close();
  EXPECT_EQ(sdk.Shows(AdFormat::Interstitial), 1);
  EXPECT_EQ(AdsPosition::positionInterstitial, "close_shop");
  EXPECT_TRUE(shop->IsShowing()) << "the shop waits behind the advert";
  // The network's notice that the advert is gone is what lets the shop go on to its closing fade.
  sdk.Hidden(AdFormat::Interstitial);
  // The small margin covers rounding of the fade to whole frames.
  Run(ShopPopup::kCloseFadeSeconds + 0.05);
  EXPECT_FALSE(shop->IsShowing()) << "closed once the advert has";

  // Place 1 after half a second. The checks at 0.4 s and 0.6 s lie on either side of that delay.
  shop->ShowDelayed(1, 0.5f);
  Run(0.4);
  // A transparent shop in the scene would take the taps meant for what lies under it.
  EXPECT_FALSE(shop->IsShowing()) << "out of the scene until its delay is over";
  Run(0.2);
  EXPECT_TRUE(shop->IsShowing());
  EXPECT_EQ(shop->selectedIndex, 1);
  EXPECT_FALSE(shop->showInterAdsOnCloseShop);
  // Has an interstitial ready again, so that its absence below is due to how the shop was opened
  // and not to a lack of adverts.
  sdk.Loaded(AdFormat::Interstitial);
  Run(0.5);
  shop->Close();
  // Still the one from the first close, as the count runs through the whole test.
  EXPECT_EQ(sdk.Shows(AdFormat::Interstitial), 1) << "no advert for a shop the game opened";
  EXPECT_FALSE(shop->canvasGroup->interactable) << "input stops as it fades";
  // Halfway through the fade the shop is still in the scene but already partly transparent.
  Run(ShopPopup::kCloseFadeSeconds / 2);
  EXPECT_TRUE(shop->IsShowing());
  EXPECT_LT(shop->canvasGroup->alpha, 1.0f);
  Run(ShopPopup::kCloseFadeSeconds / 2 + 0.05);
  EXPECT_FALSE(shop->IsShowing());
}

}  // namespace
}  // namespace ws
