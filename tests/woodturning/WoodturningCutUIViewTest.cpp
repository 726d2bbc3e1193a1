/*
 * Taps through the row of chisel buttons and checks which chisel is handed on, what it costs and
 * which advert is shown. The catalogue supplies the rules, UserData the level, money and earlier
 * unlocks, and a fake advert SDK the callbacks. Build wires the view and runs its start, so any
 * state the start should see has to be set before it. Each chisel change lands in spawned, which
 * gives the tests the full order of selections.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../progress/CatalogueTestSupport.h"
#include "../services/AdsTestFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "progress/NotificationView.h"
#include "progress/ItemDataCollectionProxy.h"
#include "economy/TagUnlockSpawner.h"
#include "progress/UserData.h"
#include "services/RemoteConfigController.h"
#include "woodturning/WoodturningCutUIView.h"
#include "woodturning/WoodturningSkinCustomization.h"

namespace ws {
namespace {

// The row as the scene would build it: index 0 free, then a free chisel, one
// for coins, one for a level, one for an advert.
const char* kChisels = R"({"itemDataChisels": [
  {"id": "rnd_big", "iconSprite": "i", "chisel": "rnd_big"},
  {"id": "chisel_sqr_big", "iconSprite": "i", "chisel": "chisel_sqr_big"},
  {"id": "rnd_small", "iconSprite": "i", "chisel": "rnd_small", "currencyType": 3824, "amount": 300},
  {"id": "chisel_v", "iconSprite": "i", "chisel": "chisel_v", "currencyType": 6842, "amount": 5},
  {"id": "chisel_sqr_small", "iconSprite": "i", "chisel": "chisel_sqr_small", "currencyType": 4893}
]})";

// UserData is global, so the constructor replaces whatever was loaded before and the destructor
// unloads it again. Nothing of one test's money, level or unlocks carries over to the next.
class CutUIViewTest : public test::AdsFixture {
 protected:
  CutUIViewTest() {
    UserData::SetClock(&clock);
    // Drops data left in the global, loads anew on this test's clock and then empties the unlock
    // list, so that an id found there later was put there by the test or the view.
    UserData::Unload();
    UserData::Load(false);
    user().unlockedChiselIds.clear();
    ItemDataCollection::LoadReport report;
    catalogue = std::make_shared<ItemDataCollection>(test::ParseCatalogue(kChisels, report, assets));
    // Build never hands the catalogue to the view, so it has to be in the scene before the view
    // starts.
    scene->CreateObject("catalogue").AddComponent<ItemDataCollectionProxy>().itemDataCollection = catalogue;
    spawner = TagUnlockSpawner::MakeDefault();
  }
  ~CutUIViewTest() override {
    // The scene goes first, while the user data and the spawner its view points to still exist.
    // The clock pointer is cleared last, since the clock does not outlive the fixture.
    scene.reset();
    UserData::Unload();
    UserData::SetClock(nullptr);
  }
  // Valid only while data is loaded; current is dereferenced without a check.
  static UserData& user() { return *UserData::current; }

  // Builds the row and lets the view start.
  void Build(std::vector<std::string> ids = {"rnd_big", "chisel_sqr_big", "rnd_small", "chisel_v",
                                             "chisel_sqr_small"}) {
    SceneObject& root = scene->CreateObject("objectUI");
    auto& custom = root.AddComponent<WoodturningSkinCustomization>();
    // Stands in for the lathe: it records the id and creates no chisel.
    custom.onChiselUpdated = [this](const std::string& id) { spawned.push_back(id); };
    view = &root.AddComponent<WoodturningCutUIView>();
    view->customization = &custom;
    view->tagUnlockPack = &spawner;
    for (const auto& id : ids) {
      // The object's name is the only place the id is given to the button, so it must match a
      // catalogue id for the button to have an item.
      SceneObject& o = scene->CreateObject(id, &root.transform());
      auto& b = o.AddComponent<ButtonSelectChisel>();
      b.button = &o.AddComponent<Button>();
      b.rectTransform = &RectTransform::Of(o);
      view->chiselButtons.push_back(&b);
    }
    // Runs the view's start, which unlocks, adds the tags and selects the first button, so spawned
    // already holds one id when Build returns.
    Frame();
  }
  ButtonSelectChisel& B(int i) { return *view->chiselButtons[static_cast<size_t>(i)]; }
  void Tap(int i) { B(i).button->Press(); }
  bool Has(const std::string& id) const {
    const auto& ids = UserData::current->unlockedChiselIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  // Past the advert start hold, an interstitial loaded, at the advert level.
  void AdsReady() {
    // The hold has to be over first, or a missing advert would say nothing about the rule under
    // test.
    BootPastHold();
    user().woodturningLevel = RemoteConfigController::levelShowInterOnSelectChisel;
  }

  test::FakeItemAssets assets;
  std::shared_ptr<ItemDataCollection> catalogue;
  TagUnlockSpawner spawner;
  // Owned by the scene; null until Build and dangling once the scene is reset.
  WoodturningCutUIView* view = nullptr;
  std::vector<std::string> spawned;
};

TEST_F(CutUIViewTest, StartUnlocksWhatTheRulesAllowTagsTheRestAndPicksTheFirst) {
  user().woodturningLevel = 5;
  // One chisel is unlocked from earlier play, while the level chisel needs exactly the 5 set
  // above. This covers a saved unlock, a free one and one earned by level in a single start.
  user().unlockedChiselIds = {"chisel_sqr_big"};
  Build();
  EXPECT_TRUE(B(0).IsUnlocked());
  EXPECT_TRUE(B(1).IsUnlocked());
  EXPECT_FALSE(B(2).IsUnlocked());
  EXPECT_TRUE(B(2).tagUnlockInstance) << "price tag";
  EXPECT_TRUE(B(3).IsUnlocked()) << "level 5 reached";
  EXPECT_FALSE(B(3).tagUnlockInstance);
  EXPECT_FALSE(B(4).IsUnlocked());
  EXPECT_TRUE(Has("rnd_big")) << "free chisels are recorded as unlocked";
  EXPECT_TRUE(Has("chisel_v"));
  EXPECT_FALSE(Has("rnd_small"));
  EXPECT_EQ(view->selectedButton.Get(), &B(0));
  EXPECT_TRUE(B(0).IsSelected());
  EXPECT_EQ(spawned, std::vector<std::string>{"rnd_big"});
}

TEST_F(CutUIViewTest, FirstButtonIsChosenEvenWhenItsItemIsLocked) {
  Build({"rnd_small", "rnd_big"});
  EXPECT_FALSE(B(0).IsUnlocked());
  EXPECT_EQ(view->selectedButton.Get(), &B(0));
  EXPECT_EQ(spawned, std::vector<std::string>{"rnd_small"});
  // With no money the price of 300 cannot be met, so the last tap can only succeed because the
  // first button skips the unlock.
  user().money = 0;
  Tap(1);
  Tap(0);
  EXPECT_EQ(spawned, (std::vector<std::string>{"rnd_small", "rnd_big", "rnd_small"})) << "index 0 needs no unlock";
}

TEST_F(CutUIViewTest, SelectionAdvertFromTheThresholdLevelOnButNeverForTheSelectedChisel) {
  AdsReady();
  Build();
  // The level already allows adverts here, so their absence comes from the chisel being in use.
  Tap(0);
  EXPECT_EQ(sdk.Shows(AdFormat::Interstitial), 0) << "already selected";
  EXPECT_EQ(spawned.size(), 1u);

  Tap(1);
  ASSERT_EQ(sdk.Shows(AdFormat::Interstitial), 1);
  EXPECT_EQ(AdsPosition::positionInterstitial, "select_chisel");
  EXPECT_EQ(spawned.size(), 1u) << "the chisel changes when the advert closes";
  // Closing the advert is what lets the selection go on; the run gives the callback time to
  // arrive.
  sdk.Hidden(AdFormat::Interstitial);
  Run(0.5);
  EXPECT_EQ(spawned.back(), "chisel_sqr_big");
  EXPECT_TRUE(B(1).IsSelected());
  EXPECT_FALSE(B(0).IsSelected());
}

TEST_F(CutUIViewTest, BelowTheThresholdLevelTheChiselChangesAtOnce) {
  BootPastHold();
  // One level under the threshold, with adverts otherwise ready, so the level alone decides.
  user().woodturningLevel = RemoteConfigController::levelShowInterOnSelectChisel - 1;
  Build();
  Tap(1);
  EXPECT_EQ(sdk.Shows(AdFormat::Interstitial), 0);
  EXPECT_EQ(spawned.back(), "chisel_sqr_big");
}

TEST_F(CutUIViewTest, LockedChiselStartsTheUnlockNotTheSelectionAdvert) {
  AdsReady();
  Build();
  // Exactly the price: 300 - 300 leaves 0, so an equal amount is enough. The test with 299 covers
  // the other side.
  user().money = 300;
  Tap(2);
  EXPECT_EQ(sdk.Shows(AdFormat::Interstitial), 0);
  EXPECT_EQ(user().money, 0);
  EXPECT_TRUE(Has("rnd_small"));
  EXPECT_TRUE(B(2).IsUnlocked());
  EXPECT_FALSE(B(2).tagUnlockInstance);
  EXPECT_TRUE(B(2).IsSelected());
  EXPECT_FALSE(B(0).IsSelected());
  EXPECT_EQ(spawned.back(), "rnd_small");
}

TEST_F(CutUIViewTest, TooFewCoinsKeepsThePreviousChisel) {
  Build();
  user().money = 299;
  Tap(2);
  EXPECT_EQ(user().money, 299);
  // A refused purchase has to leave the money, the lock, the selection and the chisel in use all
  // as they were.
  EXPECT_FALSE(B(2).IsUnlocked());
  EXPECT_EQ(view->selectedButton.Get(), &B(0));
  EXPECT_EQ(spawned, std::vector<std::string>{"rnd_big"});
}

TEST_F(CutUIViewTest, AdvertChiselIsWonByARewardedAdvert) {
  AdsReady();
  // The rewarded advert is loaded and a frame run before the tap, so that one is ready to show.
  sdk.Loaded(AdFormat::Rewarded);
  Frame();
  Build();
  Tap(4);
  EXPECT_EQ(sdk.Shows(AdFormat::Interstitial), 0);
  ASSERT_EQ(sdk.Shows(AdFormat::Rewarded), 1);
  EXPECT_EQ(AdsPosition::positionRewarded, "unlock_chisel");
  // The reward comes before the advert closes, each followed by time for its callback. The level
  // would also allow the selection advert, yet none is shown.
  sdk.Reward();
  Run(0.5);
  sdk.Hidden(AdFormat::Rewarded);
  Run(0.5);
  EXPECT_TRUE(B(4).IsUnlocked());
  EXPECT_TRUE(Has("chisel_sqr_small"));
  EXPECT_EQ(spawned.back(), "chisel_sqr_small");
}

TEST_F(CutUIViewTest, ButtonWithoutACatalogueItemCostsNothingAndSpawnsNothing) {
  Build({"rnd_big", "no_such_chisel"});
  // Ample money, so the refusal comes from the missing item and not from the price.
  user().money = 10000;
  Tap(1);
  EXPECT_EQ(user().money, 10000);
  EXPECT_EQ(spawned, std::vector<std::string>{"rnd_big"}) << "the chisel in use stays";
}


TEST_F(CutUIViewTest, LockedLevelOrDayChiselSaysWhenItUnlocks) {
  SceneObject& holder = scene->CreateObject("NotificationView");
  auto& banner = holder.AddComponent<NotificationView>();
  SceneObject& b = scene->CreateObject("banner", &holder.transform());
  // The banner's parts are connected by hand, before the tap that writes its text.
  banner.rectTransform = &RectTransform::Of(b);
  banner.canvasGroup = &b.AddComponent<CanvasGroup>();
  banner.textMessage = &b.AddComponent<Text>();
  // One short of the 5 in the chisel's catalogue entry, which is also the number the message
  // shows.
  user().woodturningLevel = 4;
  Build();
  Tap(3);
  EXPECT_EQ(banner.textMessage->text, "UNLOCKED AT LEVEL 5");
  EXPECT_FALSE(B(3).IsUnlocked());
  EXPECT_EQ(spawned, std::vector<std::string>{"rnd_big"});
}

}  // namespace
}  // namespace ws
