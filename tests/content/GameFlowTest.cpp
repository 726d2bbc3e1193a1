#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "menu/ButtonSelectMode.h"
#include "economy/DailyBonusView.h"
#include "economy/CashInfoView.h"
#include "economy/LaserSkinCustomizeUIView.h"
#include "economy/LogSkinCustomizeUIView.h"
#include "economy/ShopPopup.h"
#include "woodturning/WoodturningSkinCustomization.h"
#include "economy/SharedPopupManager.h"

namespace ws {
namespace {

using test::GameFlowTest;
using test::kDt;
using test::ScratchFactory;
using test::ScratchLevel;

TEST_F(GameFlowTest, AModeDefinedOnceIsPlayedFromItsButtonToItsRewardAndBack) {
  auto factory = std::make_shared<ScratchFactory>();
  std::vector<PlayableMode> modes = GameModes::Playable({.assetsDir = WOODSHOP_ASSETS_DIR, .dataDir = dataDir.string()});
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0].name, "woodturning");
  // The board modes of the table, each on its own counter and unlock flag; the
  // scratch mode below borrows woodcarve's, so it plays in their place here.
  const struct {
    const char* name;
    int32_t UserData::*counter;
    bool UserData::*unlocked;
  } board[] = {{"woodcarve", &UserData::woodCarveLevel, &UserData::woodCarveUnlocked},
               {"woodlaser", &UserData::woodLaserLevel, &UserData::woodLaserUnlocked}};
  for (size_t i = 0; i < 2; ++i) {
    const PlayableMode& m = modes[i + 1];
    EXPECT_EQ(m.name, board[i].name);
    EXPECT_EQ(m.analyticsName, board[i].name);
    EXPECT_EQ(m.levelCounter, board[i].counter);
    EXPECT_EQ(m.unlocked, board[i].unlocked);
    EXPECT_FALSE(m.playsOffers);
    ASSERT_TRUE(m.factory);
    EXPECT_TRUE(m.factory->LevelAt(1));
  }
  modes.resize(1);
  modes.push_back({.name = "scratch",
                   .analyticsName = "scratchy",
                   .levelCounter = &UserData::woodCarveLevel,
                   .unlocked = &UserData::woodCarveUnlocked,
                   .buttonText = "SCRATCH",
                   .factory = factory});
  Launch("normal", modes);
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  ASSERT_TRUE(Tap("buttonScratch")) << "a locked mode shows its button";
  Run(0.5f);
  EXPECT_FALSE(flow->levelHandler) << "a locked mode with no way to open plays nothing";
  EXPECT_FALSE(flow->modeButtons[1]->IsUnlocked());
  EXPECT_TRUE(ScreenRegistry::Active()->FindOnScreen("buttonWoodturning"));
  record().woodCarveUnlocked = true;
  Launch("normal", modes);
  ASSERT_GE(RunUntilLoadingCloses(30), 0);

  // The returning launch's app-open advert covers the menu a while.
  ASSERT_GE(SecondsUntil(
                [] {
                  SceneObject* b = ScreenRegistry::Active()->FindOnScreen("buttonScratch");
                  return b && EventSystem::current()->ScreenRectOf(*b);
                },
                15),
            0)
      << "an unlocked mode shows its button";
  const int coins = static_cast<int>(record().money), passes = record().passCount;
  const int turned = record().woodturningLevel;
  const auto pool = record().woodturningCommonOfferIndices;
  ASSERT_TRUE(Tap("buttonScratch"));
  Run(0.5f);
  auto* level = dynamic_cast<ScratchLevel*>(flow->levelHandler.Get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(factory->askedFor, std::vector<int>{1}) << "the level at the mode's own counter";
  EXPECT_EQ(level->input->id, "scratch_1");
  EXPECT_EQ(level->maxReward, GameFlow::kDefaultMaxReward);
  EXPECT_FALSE(flow->mainMenuUIObject->activeSelf());
  EXPECT_FALSE(ScreenRegistry::Active()->FindOnScreen("buttonScratch"));

  level->Finish();
  Run(0.2f);
  EXPECT_FALSE(flow->levelHandler);
  EXPECT_TRUE(ScreenRegistry::Active()->FindOnScreen("buttonScratch"));
  EXPECT_EQ(record().money, coins + GameFlow::kDefaultMaxReward);
  EXPECT_EQ(record().woodCarveLevel, 2);
  EXPECT_EQ(record().passCount, passes + 1);
  EXPECT_EQ(record().woodturningLevel, turned) << "another mode's counter stays";
  EXPECT_EQ(record().woodturningCommonOfferIndices, pool) << "no offer was played";

  // The next level is the next entry, and the level's events carry the mode's own name.
  ASSERT_TRUE(Tap("buttonScratch"));
  Run(0.5f);
  EXPECT_EQ(factory->askedFor, (std::vector<int>{1, 2}));
  ASSERT_TRUE(flow->levelHandler);
  std::ifstream events(dataDir / "analytics.jsonl");
  std::stringstream text;
  text << events.rdbuf();
  EXPECT_NE(text.str().find("scratchy_begin_lv_"), std::string::npos);
  EXPECT_NE(text.str().find("scratchy_end_lv_"), std::string::npos);
}

TEST_F(GameFlowTest, FirstLaunchClosesHalfASecondAfterTheFullBarWithoutAnAppOpenTry) {
  Launch();
  EXPECT_TRUE(loading->startLoading);
  const float full = SecondsUntil([this] { return loading->imageFilled->fillAmount >= 1; }, 20);
  ASSERT_GT(full, 7.0f);  // two eased steps of 2-2.5 s and the waits of 0.7 and 2 s come first
  const float closed = RunUntilLoadingCloses();
  EXPECT_NEAR(closed, LoadingView::kFirstLaunchCloseDelay, 2 * kDt);
  EXPECT_EQ(loading->appOpenTries(), 0);
  EXPECT_EQ(ScreenRegistry::Active()->ShowingNames(), (std::vector<std::string>{"MainMenuView", "ShopButtonView"}));
}

TEST_F(GameFlowTest, LaterLaunchesTryAnAppOpenAdvertAndCloseAfterSixteenFailures) {
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  // A network with nothing to show: every try fails, 0.25 s apart.
  Launch("none");
  ASSERT_GE(record().sessionCount, 2);
  const float full = SecondsUntil([this] { return loading->imageFilled->fillAmount >= 1; }, 20);
  ASSERT_GT(full, 0);
  const float closed = RunUntilLoadingCloses();
  EXPECT_EQ(loading->appOpenTries(), LoadingView::kAppOpenTries);
  EXPECT_NEAR(closed, (LoadingView::kAppOpenTries - 1) * LoadingView::kAppOpenRetrySeconds, 3 * kDt);
}

TEST_F(GameFlowTest, ASecondLaunchShowsTheAppOpenAdvertWhichClosesTheScreen) {
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(30), 0);
  EXPECT_GE(loading->appOpenTries(), 1);
  EXPECT_LT(loading->appOpenTries(), LoadingView::kAppOpenTries);
}

TEST_F(GameFlowTest, ALevelAskedForBehindTheLoadingScreenWaitsForTheContentFirst) {
  Launch();
  Run(1);
  ASSERT_NE(ContentLoader::current(), nullptr);
  EXPECT_FALSE(ContentLoader::current()->finished());
  EXPECT_EQ(ItemDataCollection::Instance(), nullptr) << "asked early, the catalogue is not there yet";
  flow->SelectOffer(0);
  Run(0.5f);
  EXPECT_TRUE(ContentLoader::current()->finished());
  EXPECT_NE(ItemDataCollection::Instance(), nullptr);
  EXPECT_TRUE(flow->levelHandler);
  // The bar goes on with its own routine.
  EXPECT_TRUE(loading->IsShowing());
  EXPECT_GE(RunUntilLoadingCloses(), 0);
}

// The menu's icons cost a third of the launch to paint: the screens hold them blank
// from the start, and they are painted behind the loading screen, before the menu shows.
TEST_F(GameFlowTest, TheMenuIconsArePaintedBehindTheLoadingScreen) {
  Launch();
  std::vector<const Texture2D*> icons;
  for (const auto& object : scene->objects())
    if (const auto* image = object->GetComponent<Image>(); image && image->sprite && image->sprite.texture->name == "icon")
      icons.push_back(image->sprite.texture.get());
  ASSERT_GE(icons.size(), 3u);
  auto painted = [](const Texture2D* t) {
    return std::any_of(t->Pixels().begin(), t->Pixels().end(), [](Color32 c) { return c.a > 0; });
  };
  Run(kDt);
  for (const Texture2D* t : icons) EXPECT_FALSE(painted(t)) << "painted before the first frame";
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  SkinLibrary& skins = GameAssets::Instance().skins();
  const auto coin = skins.Icon(IconKind::Coin);
  bool coinFound = false;
  for (const Texture2D* t : icons) {
    EXPECT_TRUE(painted(t));
    coinFound = coinFound || std::equal(t->Pixels().begin(), t->Pixels().end(), coin->Pixels().begin(), coin->Pixels().end());
  }
  EXPECT_TRUE(coinFound) << "the coin shows the picture GameAssets paints";
}

TEST_F(GameFlowTest, OffersComeFromThePoolAndThePoolShrinksAfterALevel) {
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  const int n = flow->offersCommon.Count();
  ASSERT_GE(n, 5);
  // Three indices left: no refill; the offers show them in order.
  record().woodturningCommonOfferIndices = {4, 2, 3};
  flow->LoadWoodturningOffer();
  EXPECT_EQ(record().woodturningCommonOfferIndices, (std::vector<int32_t>{4, 2, 3}));
  const auto& offers = flow->woodturingOfferDatas;
  ASSERT_EQ(offers.size(), 4u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(offers[k].pattern->id, flow->offersCommon.AtIndex(std::vector{4, 2, 3}[k])->id);
    EXPECT_GE(offers[k].reward, 250);
    EXPECT_LE(offers[k].reward, 300);
    EXPECT_EQ(offers[k].index, k);
  }
  EXPECT_EQ(offers[3].reward, GameFlow::kSpecialReward);
  // Every card shows a picture of its piece.
  for (const OfferData& o : offers) EXPECT_TRUE(flow->targetPictures.count(o.pattern->id)) << o.pattern->id;

  // Offer 1 played: entry 1 goes, then entry 0 or 1 of what is left; one
  // index left is two or fewer, so every other piece follows it, in order.
  PlayOffer(1);
  const auto& pool = record().woodturningCommonOfferIndices;
  ASSERT_EQ(pool.size(), static_cast<size_t>(n));
  const int left = pool[0];
  EXPECT_TRUE(left == 4 || left == 3) << left;
  for (int i = 0, k = 1; i < n; ++i)
    if (i != left) EXPECT_EQ(pool[k++], i);
  EXPECT_EQ(record().passCount, 1);
  EXPECT_EQ(record().woodturningLevel, 2);
  EXPECT_EQ(record().startCount, 1);
  EXPECT_EQ(ScreenRegistry::Active()->ShowingNames(), (std::vector<std::string>{"MainMenuView", "ShopButtonView"}));
}

// The level pays into its own counter while the menu's is hidden; back at
// the menu, its counter reads what the record holds.
TEST_F(GameFlowTest, TheMenusCoinCounterShowsTheRecordsCoinsAfterALevel) {
  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  auto menuCoins = [this] { return ScreenRegistry::Active()->DumpTexts()["MainMenuView"]["textCash"]; };
  EXPECT_EQ(menuCoins(), nlohmann::ordered_json::array({std::to_string(record().money)}));
  flow->SelectOffer(0);
  Run(0.5f);
  auto* level = dynamic_cast<WoodturningLevelHandler*>(flow->levelHandler.Get());
  ASSERT_NE(level, nullptr);
  record().money += 304;  // what the level-complete screen pays
  Run(0.1f);
  level->NextLevel();
  ASSERT_GE(SecondsUntil([this] { return !flow->levelHandler; }, 10), 0);
  EXPECT_EQ(menuCoins(), nlohmann::ordered_json::array({std::to_string(record().money)}));
}

// The refill used to append every piece behind the remaining ones: a pool of
// [0, 5] showed pieces 0, 5 and 0 again. The cards show different pieces
// whatever the pool holds, a pool stored with duplicates included.
TEST_F(GameFlowTest, TheOffersNeverShowOnePieceTwice) {
  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  const int n = flow->offersCommon.Count();
  const struct {
    std::vector<int32_t> pool;
    std::vector<int32_t> shown;
  } cases[] = {
      {{0, 5}, {0, 5, 1}},
      {{3}, {3, 0, 1}},
      {{}, {0, 1, 2}},
      {{2, 2, 2 + n, 4}, {2, 4, 0}},
  };
  for (const auto& c : cases) {
    record().woodturningCommonOfferIndices = c.pool;
    flow->LoadWoodturningOffer();
    std::vector<int32_t> shown;
    for (int k = 0; k < 3; ++k) {
      const std::string id = flow->woodturingOfferDatas[static_cast<size_t>(k)].pattern->id;
      for (int i = 0; i < n; ++i)
        if (flow->offersCommon.AtIndex(i)->id == id) shown.push_back(i);
    }
    EXPECT_EQ(shown, c.shown) << ::testing::PrintToString(c.pool);
  }
}

TEST_F(GameFlowTest, ALevelFromAnOfferMayPayThatOffersReward) {
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  flow->SelectOffer(2);
  Run(0.5f);
  auto* level = dynamic_cast<WoodturningLevelHandler*>(flow->levelHandler.Get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->maxReward, flow->woodturingOfferDatas[2].reward);
  EXPECT_EQ(flow->levelReward, flow->woodturingOfferDatas[2].reward);
  EXPECT_EQ(level->indicatedPattern->id, flow->woodturingOfferDatas[2].pattern->id);
  EXPECT_FALSE(flow->mainMenuUIObject->activeSelf());
}

// The gallery from the menu: a kept piece turned again starts its design's
// level at the gallery's reward, and the gallery makes way for it; an empty
// gallery leads back to the offers.
TEST_F(GameFlowTest, TheGalleryTurnsAKeptPieceAgainOrLeadsToTheOffers) {
  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  auto collection = [this] {
    SceneObject* g = scene->Find("Gallery");
    return g ? g->GetComponentInChildren<WoodturningCollection>() : nullptr;
  };

  flow->openGallery();
  ASSERT_NE(collection(), nullptr);
  collection()->Play();
  Run(0.1f);
  EXPECT_EQ(scene->Find("Gallery"), nullptr);
  EXPECT_TRUE(SharedPopupManager::Get<WoodturningOfferView>()->IsShowing());
  EXPECT_TRUE(flow->mainMenuUIObject->activeSelf());
  SharedPopupManager::Get<WoodturningOfferView>()->Hide();

  const std::string design = flow->woodturingOfferDatas[1].pattern->id;
  WoodturningProductData kept;
  kept.id = design;
  kept.skinId = "pine";
  kept.edges = {{0, 1}, {5, 1.2f}, {10, 1}};
  record().woodturingProductDatas.push_back(kept);
  flow->openGallery();
  ASSERT_NE(collection(), nullptr);
  ASSERT_NE(collection()->currentPattern, nullptr);
  collection()->Retry();
  Run(0.5f);
  auto* level = dynamic_cast<WoodturningLevelHandler*>(flow->levelHandler.Get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->indicatedPattern->id, design);
  EXPECT_EQ(level->maxReward, GameFlow::kDefaultMaxReward);
  EXPECT_EQ(scene->Find("Gallery"), nullptr) << "the gallery made way for the level";
  EXPECT_FALSE(flow->mainMenuUIObject->activeSelf());

  // Its end counts the level and leaves the offers the player has not played.
  const std::vector<int32_t> pool = record().woodturningCommonOfferIndices;
  const int special = record().woodturningSpecialOfferIndex, passes = record().passCount;
  level->NextLevel();
  ASSERT_GE(SecondsUntil([this] { return !flow->levelHandler; }, 10), 0);
  EXPECT_EQ(record().passCount, passes + 1);
  EXPECT_EQ(record().woodturningCommonOfferIndices, pool);
  EXPECT_EQ(record().woodturningSpecialOfferIndex, special);
}

// The menu's log wears the player's chosen skin, bare, whenever the menu
// shows: neither a kept piece's picture (the gallery binds it on the shared
// log material) nor a level's paint follows it back.
TEST_F(GameFlowTest, TheMenusLogShowsTheChosenSkinWheneverTheMenuShows) {
  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  SceneObject* log = scene->Find("MenuLog");
  ASSERT_NE(log, nullptr);
  auto* renderer = log->GetComponent<Renderer>();
  const int paint = Shader::PropertyToID("_PaintTex");
  const int wood = Shader::PropertyToID("_MainTex");
  const ItemDataCollection& catalogue = *ItemDataCollection::Instance();
  auto bare = [&](const char* logId) {
    const Material& m = *renderer->material();
    return m.GetTexture(paint) == nullptr && m.GetTexture(wood) == catalogue.GetLog(logId)->mainMaterial->GetTexture(wood);
  };
  EXPECT_TRUE(bare("log_pine"));

  WoodturningProductData kept;
  kept.id = flow->woodturingOfferDatas[0].pattern->id;
  kept.skinId = "pine";
  kept.edges = {{-3.75f, 1}, {3.75f, 1.2f}};
  record().woodturingProductDatas.push_back(kept);
  record().currentLogId = "log_walnut";  // chosen while the menu was away
  flow->openGallery();
  ASSERT_NE(scene->Find("Gallery"), nullptr);
  ASSERT_NE(catalogue.GetLog("log_pine")->mainMaterial->GetTexture(paint), nullptr) << "the stand shows the picture";
  Button* close = nullptr;
  for (Button* b : scene->FindObjectsOfType<Button>())
    if (b->sceneObject().name == "buttonClose" && b->sceneObject().activeInHierarchy()) close = b;
  ASSERT_NE(close, nullptr);
  close->onClick.Invoke();
  Run(0.1f);
  ASSERT_EQ(scene->Find("Gallery"), nullptr);
  EXPECT_TRUE(bare("log_walnut")) << "after the gallery";

  PlayOffer(0);
  EXPECT_TRUE(bare("log_walnut")) << "after a level";
}

// The menu at rest asks for half the frame rate, and for the full one at a
// touch and in a level.
TEST_F(GameFlowTest, TheMenuAtRestAsksForHalfTheFrameRate) {
  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  Run(MenuRestRate::kRestAfterSeconds + 0.2f);
  EXPECT_EQ(Time::targetFrameRate, MenuRestRate::kRestFrameRate);
  Input::FingerDown(0, {10, 10});
  Run(0.1f);
  EXPECT_EQ(Time::targetFrameRate, MenuRestRate::kFrameRate);
  Input::FingerUp(0, {10, 10});
  Run(MenuRestRate::kRestAfterSeconds + 0.2f);
  ASSERT_EQ(Time::targetFrameRate, MenuRestRate::kRestFrameRate);
  flow->SelectOffer(0);
  Run(MenuRestRate::kRestAfterSeconds + 0.2f);
  ASSERT_TRUE(flow->levelHandler);
  EXPECT_EQ(Time::targetFrameRate, MenuRestRate::kFrameRate) << "a level runs at the full rate";
}

// On a returning launch the app-open advert's close reloads the banner: the
// menu stands still from the moment it shows, instead of dropping while the
// banner reloads and jumping up when it is back.
TEST_F(GameFlowTest, TheMenuStandsStillWhileTheBannerReloadsOnAReturningLaunch) {
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(30), 0);
  const RectTransform& play = RectTransform::Of(*scene->Find("buttonWoodturning"));
  const float shownAt = play.screenRect().y;
  EXPECT_GT(SafeArea::reservedBottomPixels, 0) << "the banner's room is kept";
  for (int frame = 0; frame < 6 * 60; ++frame) {
    FrameDriver::Step(*scene, &clock, kDt);
    ASSERT_NEAR(play.screenRect().y, shownAt, 0.5f) << "frame " << frame << " after the menu showed";
  }
}

TEST_F(GameFlowTest, TheSpecialOfferPlaysOnlyForAnEarnedReward) {
  Launch("offline");
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  flow->SelectOffer(3);
  Run(0.1f);
  EXPECT_EQ(ScreenRegistry::Active()->DumpStates()["NotificationView"]["message"], "CHECK YOUR INTERNET");
  Run(1);
  EXPECT_FALSE(flow->levelHandler);
  EXPECT_EQ(record().woodturningSpecialOfferIndex, 0);
}

TEST_F(GameFlowTest, AnEarnedSpecialOfferPlaysAndMovesOnToTheNextSpecialPiece) {
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  const auto pool = record().woodturningCommonOfferIndices;
  // The index runs past the list: it wraps round it.
  const int specials = flow->offersSpecial.Count();
  record().woodturningSpecialOfferIndex = specials + 2;
  flow->LoadWoodturningOffer();
  EXPECT_EQ(flow->woodturingOfferDatas[3].pattern->id,
            flow->offersSpecial.AtIndex(2)->id);
  EXPECT_EQ(flow->woodturingOfferDatas[3].index, specials + 2);
  flow->SelectOffer(3);
  ASSERT_GE(SecondsUntil([this] { return static_cast<bool>(flow->levelHandler); }, 15), 0)
      << "the advert plays out and grants its reward";
  auto* level = dynamic_cast<WoodturningLevelHandler*>(flow->levelHandler.Get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->maxReward, GameFlow::kSpecialReward);
  level->NextLevel();  // as the level-complete screen leaves it
  ASSERT_GE(SecondsUntil([this] { return !flow->levelHandler; }, 10), 0);
  EXPECT_EQ(record().woodturningSpecialOfferIndex, specials + 3);
  EXPECT_EQ(record().woodturningCommonOfferIndices, pool);
}

// The menu's popups leave with their hide animation: still there, shrinking
// and fading, for a moment after their close, then gone.
TEST_F(GameFlowTest, PopupsLeaveWithTheirHideAnimation) {
  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  struct Case {
    PopupUI* popup;
    RectTransform* panel;
    CanvasGroup* group;
  } cases[] = {
      {SharedPopupManager::Get<SettingView>(), SharedPopupManager::Get<SettingView>()->mainRectTransform.Get(), SharedPopupManager::Get<SettingView>()->canvasGroup.Get()},
      {SharedPopupManager::Get<WoodturningOfferView>(), SharedPopupManager::Get<WoodturningOfferView>()->mainRectTransform.Get(),
       SharedPopupManager::Get<WoodturningOfferView>()->canvasGroup.Get()},
      {SharedPopupManager::Get<RatePopup>(), SharedPopupManager::Get<RatePopup>()->main.Get(), SharedPopupManager::Get<RatePopup>()->canvasGroup.Get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup->ScreenName());
    c.popup->Show();
    Run(0.5f);
    c.popup->Hide();
    Run(0.08f);
    EXPECT_TRUE(c.popup->IsShowing());
    EXPECT_LT(c.panel->transform().localScale.x, 1.0f);
    EXPECT_GT(c.group->alpha, 0.0f);
    EXPECT_LT(c.group->alpha, 1.0f);
    Run(0.2f);
    EXPECT_FALSE(c.popup->IsShowing());
  }
}

TEST_F(GameFlowTest, TheRatingPromptOpensOneSecondAfterTheSecondClearedLevelOnly) {
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  RatePopup* rate = SharedPopupManager::Get<RatePopup>();
  PlayOffer(0);
  EXPECT_FALSE(rate->IsShowing());  // one cleared level is not listed
  flow->SelectOffer(0);
  Run(0.5f);
  dynamic_cast<WoodturningLevelHandler*>(flow->levelHandler.Get())->NextLevel();
  ASSERT_GE(SecondsUntil([this] { return !flow->levelHandler; }, 10), 0);
  // Not there for a second (it used to wait invisible, swallowing taps): the
  // menu's PLAY answers meanwhile. Then the prompt comes up.
  EXPECT_FALSE(rate->IsShowing());
  Run(0.5f);
  EXPECT_FALSE(rate->IsShowing());
  ASSERT_TRUE(Tap("buttonWoodturning"));
  EXPECT_TRUE(SharedPopupManager::Get<WoodturningOfferView>()->IsShowing());
  SharedPopupManager::Get<WoodturningOfferView>()->Hide();
  Run(0.3f);
  EXPECT_FALSE(rate->IsShowing());
  Run(0.6f);
  EXPECT_TRUE(rate->IsShowing());
  EXPECT_GT(rate->main->transform().localScale.x, 0.9f);
  rate->Hide();
  Run(0.3f);
  PlayOffer(0);
  EXPECT_EQ(record().passCount, 3);
  EXPECT_FALSE(rate->IsShowing());
}

// The prompt never stacks on another popup nor shows over a level: with the
// offers opened in its second of waiting, and a level started from them, it
// waits, and comes up once the menu stands alone again.
TEST_F(GameFlowTest, TheRatingPromptWaitsUntilTheMenuStandsAlone) {
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  RatePopup* rate = SharedPopupManager::Get<RatePopup>();
  auto* offers = SharedPopupManager::Get<WoodturningOfferView>();
  PlayOffer(0);
  flow->SelectOffer(0);
  Run(0.5f);
  dynamic_cast<WoodturningLevelHandler*>(flow->levelHandler.Get())->NextLevel();
  ASSERT_GE(SecondsUntil([this] { return !flow->levelHandler; }, 10), 0);
  ASSERT_TRUE(Tap("buttonWoodturning"));
  ASSERT_TRUE(offers->IsShowing());
  Run(1.5f);
  EXPECT_FALSE(rate->IsShowing()) << "not over the offers";
  flow->SelectOffer(1);
  Run(1.5f);
  ASSERT_TRUE(flow->levelHandler);
  EXPECT_FALSE(rate->IsShowing()) << "not over a level";
  dynamic_cast<WoodturningLevelHandler*>(flow->levelHandler.Get())->NextLevel();
  ASSERT_GE(SecondsUntil([this] { return !flow->levelHandler; }, 10), 0);
  EXPECT_GE(SecondsUntil([rate] { return rate->IsShowing(); }, 3), 0) << "back at the menu, it comes up";
  EXPECT_FALSE(offers->IsShowing());
}

// The shop in the menu offers every tab; each mode's level offers its own, or
// no shop at all; and a choice shows on what the mode's level says it wears.
TEST_F(GameFlowTest, EachModesLevelOffersItsOwnShopTabsAndWearsItsChoices) {
  std::vector<std::string> lasersShown;
  auto factory = std::make_shared<ScratchFactory>();
  std::vector<PlayableMode> modes = GameModes::Playable({.assetsDir = WOODSHOP_ASSETS_DIR, .dataDir = dataDir.string()});
  ASSERT_FALSE(modes.empty());
  EXPECT_EQ(modes[0].name, "woodturning");
  EXPECT_EQ(modes[0].shopTabs, (std::vector<int>{ShopPopup::kTabLogs, ShopPopup::kTabTables}));
  // Scratch modes stand in for the board modes below.
  modes.resize(1);
  modes.push_back({.name = "carving", .analyticsName = "carving", .levelCounter = &UserData::woodCarveLevel,
                   .buttonText = "CARVE", .factory = factory});
  modes.push_back({.name = "lasering",
                   .analyticsName = "lasering",
                   .levelCounter = &UserData::woodLaserLevel,
                   .buttonText = "LASER",
                   .factory = factory,
                   .shopTabs = {ShopPopup::kTabLasers, ShopPopup::kTabWoodBoards},
                   .sceneSkins = [&lasersShown](LevelHandler&) {
                     SceneSkinLinks links;
                     links.laser = [&lasersShown](const std::string& id) { lasersShown.push_back(id); };
                     return links;
                   }});
  Launch("none", modes);
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  ShopPopup& shop = *SharedPopupManager::Get<ShopPopup>();
  auto& lasers = *shop.Screen<LaserSkinCustomizeUIView>();
  const std::vector<int> all{0, 1, 2, 3};
  EXPECT_EQ(shop.availableTabIndices, all);
  ASSERT_TRUE(Tap("buttonShop"));
  Run(0.5f);
  EXPECT_EQ(shop.selectedIndex, ShopPopup::kTabLogs);
  shop.Hide();
  Run(0.5f);

  struct Case {
    const char* button;
    bool shopShown;
    std::vector<int> tabs;
  };
  for (const Case& c : {Case{"buttonCarving", false, all}, Case{"buttonLasering", true, {2, 3}}}) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(Tap(c.button));
    Run(0.5f);
    auto* level = dynamic_cast<ScratchLevel*>(flow->levelHandler.Get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(flow->buttonShop->activeSelf(), c.shopShown);
    EXPECT_EQ(shop.availableTabIndices, c.tabs);
    if (c.shopShown) {
      ASSERT_TRUE(Tap("buttonShop"));
      Run(0.5f);
      EXPECT_EQ(shop.selectedIndex, ShopPopup::kTabLasers) << "the level's first tab";
      ASSERT_TRUE(lasers.IsBuilt());
      EXPECT_EQ(lasersShown, std::vector<std::string>{"laser_0"}) << "the level wears the stored laser as the tab builds";
      lasers.Choose(*lasers.ButtonAt(0));
      EXPECT_EQ(lasersShown.size(), 2u) << "and each choice";
      shop.Hide();
      Run(0.5f);
    }
    level->Finish();
    Run(0.3f);
    EXPECT_TRUE(flow->buttonShop->activeSelf());
    EXPECT_EQ(shop.availableTabIndices, all) << "back in the menu";
  }
  // Back in the menu the laser's link is gone.
  lasers.Choose(*lasers.ButtonAt(0));
  EXPECT_EQ(lasersShown.size(), 2u);

  flow->SelectOffer(0);
  Run(0.5f);
  ASSERT_TRUE(flow->levelHandler);
  EXPECT_TRUE(flow->buttonShop->activeSelf());
  EXPECT_EQ(shop.availableTabIndices, (std::vector<int>{0, 1}));
}

// Bought and chosen in the shop while the lathe turns: the log and the table
// change at once, stay after a restart, and the menu's workshop wears them.
TEST_F(GameFlowTest, AChoiceInTheShopShowsOnTheLatheAtOnceAndAfterARestart) {
  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  record().money = 1000;
  const ItemDataCollection& catalogue = *ItemDataCollection::Instance();
  flow->SelectOffer(0);
  Run(0.5f);
  auto* level = dynamic_cast<WoodturningLevelHandler*>(flow->levelHandler.Get());
  ASSERT_NE(level, nullptr);
  CashInfoView* levelCoins = CashInfoView::Current();
  ASSERT_NE(levelCoins, nullptr);
  ASSERT_TRUE(Tap("buttonShop"));
  Run(0.5f);
  ASSERT_TRUE(Tap("log_oak"));
  EXPECT_EQ(record().money, 700);
  EXPECT_EQ(record().currentLogId, "log_oak");
  EXPECT_EQ(level->customization->woodRenderer->material(), catalogue.GetLog("log_oak")->mainMaterial)
      << "the log on the lathe changes at once";
  ASSERT_TRUE(Tap("buttonTabTables"));
  Run(0.1f);
  ASSERT_TRUE(Tap("table_2"));
  EXPECT_EQ(record().currentTableId, "table_2");
  EXPECT_EQ(level->customization->tableMaterial->GetTexture(Shader::PropertyToID("_MainTex")),
            catalogue.GetTable("table_2")->texture.get());
  ASSERT_TRUE(Tap("buttonClose"));
  Run(0.5f);
  EXPECT_FALSE(SharedPopupManager::Get<ShopPopup>()->IsShowing());
  EXPECT_EQ(CashInfoView::Current(), levelCoins) << "the level's coins fly to its own counter, not the shop's";

  level->NextLevel();
  ASSERT_GE(SecondsUntil([this] { return !flow->levelHandler; }, 10), 0);
  auto* menuTable = scene->Find("Table")->GetComponent<Renderer>();
  EXPECT_EQ(menuTable->material()->GetTexture(Shader::PropertyToID("_MainTex")),
            GameAssets::Instance().skins().TableTexture("table_2").get())
      << "the menu's workshop wears the table chosen in the level";

  // A kill loses none of it: the record on the device already holds both.
  MemoryStoredSettings device;
  for (const auto& [key, value] : settings.flushed()) std::visit([&](const auto& v) {
      using V = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<V, std::string>) device.SetString(key, v);
      else if constexpr (std::is_same_v<V, int32_t>) device.SetInt(key, v);
      else device.SetFloat(key, v);
    }, value);
  std::string error;
  const auto saved = UserData::FromJson(device.GetString("user_data"), error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->currentLogId, "log_oak");
  EXPECT_EQ(saved->currentTableId, "table_2");

  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(30), 0);
  Run(0.5f);
  // A level cleared: the daily bonus opens by itself over the menu; the player leaves it.
  if (auto* bonus = SharedPopupManager::Get<DailyBonusView>(); bonus && bonus->IsShowing()) bonus->Hide();
  Run(0.5f);
  EXPECT_EQ(record().currentLogId, "log_oak");
  flow->SelectOffer(0);
  Run(0.5f);
  level = dynamic_cast<WoodturningLevelHandler*>(flow->levelHandler.Get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->customization->woodRenderer->material(), ItemDataCollection::Instance()->GetLog("log_oak")->mainMaterial);
  ASSERT_TRUE(Tap("buttonShop"));
  Run(0.5f);
  EXPECT_TRUE(SharedPopupManager::Get<ShopPopup>()->Screen<LogSkinCustomizeUIView>()->selectedButton);
  EXPECT_EQ(SharedPopupManager::Get<ShopPopup>()->Screen<LogSkinCustomizeUIView>()->selectedButton->GetId(), "log_oak") << "still chosen";
}

}  // namespace
}  // namespace ws

namespace ws {
namespace {

// The bonus opens by itself when the start loading closes, once a run, only
// for a player who has cleared a level and only while a bonus is due; that
// opening asks for no interstitial, an opening through Show does.
TEST_F(GameFlowTest, TheDailyBonusOpensByItselfOnceARunAfterTheFirstClearedLevel) {
  struct Case {
    const char* name;
    int passCount;
    bool due;
    bool opens;
  };
  for (const Case c : {Case{"new player", 0, true, false}, Case{"one level cleared", 1, true, true},
                       Case{"claimed today", 3, false, false}}) {
    SCOPED_TRACE(c.name);
    Launch("none");
    ASSERT_GE(RunUntilLoadingCloses(), 0);
    record().passCount = c.passCount;
    record().SetDailyBonusTime(c.due ? clock.Now().Date() : clock.Now().Date().AddDays(1));
    Close();
    Launch("none");
    ASSERT_GE(RunUntilLoadingCloses(), 0);
    Run(0.5f);
    auto* bonus = SharedPopupManager::Get<DailyBonusView>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->IsShowing(), c.opens);
    if (!c.opens) continue;
    EXPECT_FALSE(bonus->showInterAds);
    EXPECT_FALSE(flow->autoShowDailyBonus);
    // Leaving and opening it through the menu's button: interstitials on.
    bonus->Hide();
    ASSERT_TRUE(Tap("buttonDailyBonus"));
    EXPECT_TRUE(bonus->IsShowing());
    EXPECT_TRUE(bonus->showInterAds);
  }
}

}  // namespace
}  // namespace ws
