#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <memory>
#include <vector>

#include "content/ContentLoader.h"
#include "content/GameAssets.h"
#include "content/GameScene.h"
#include "woodturning/WoodturningCollection.h"
#include "woodturning/WoodturningLevelHandler.h"
#include "economy/RatePopup.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenRegistry.h"
#include "menu/GameFlow.h"
#include "menu/LoadingView.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"
#include "progress/WoodturningProductData.h"
#include "menu/WoodturningOfferView.h"
#include "services/AdsUtility.h"
#include "services/ProcessState.h"

namespace ws {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The game from launch, headless, on a manual clock: the scene the program
// builds, launched again on the same stored settings as a player would.
class GameFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { dataDir = std::filesystem::temp_directory_path() / ("ws_flow_" + std::to_string(::getpid())); }
  void TearDown() override {
    Close();
    std::filesystem::remove_all(dataDir);
  }

  void Launch(const std::string& ads = "normal") {
    Close();
    ProcessState::Reset();
    Screen::SetSize(540, 1170);
    StoredSettings::SetCurrent(&settings);
    UserData::SetClock(&clock);
    scene = std::make_unique<Scene>(clock);
    GameScene::Build(*scene, {.dataDir = dataDir.string(),
                              .assetsDir = WOODSHOP_ASSETS_DIR,
                              .adsMode = ads,
                              .headless = true,
                              .launch = true});
    flow = GameFlow::current();
    ASSERT_NE(flow, nullptr);
    loading = flow->loadingView.Get();
  }
  // The quit path saves the record, as the app does.
  void Close() {
    if (!scene) return;
    scene->SendApplicationQuit();
    scene.reset();
    ProcessState::Reset();
  }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) FrameDriver::Step(*scene, &clock, kDt);
  }
  // Game seconds until the loading screen closes, or -1.
  float RunUntilLoadingCloses(float limit = 20) {
    for (float t = 0; t < limit; t += kDt) {
      if (!loading->IsShowing()) return t;
      FrameDriver::Step(*scene, &clock, kDt);
    }
    return -1;
  }
  float SecondsUntil(const std::function<bool()>& condition, float limit) {
    for (float t = 0; t < limit; t += kDt) {
      if (condition()) return t;
      FrameDriver::Step(*scene, &clock, kDt);
    }
    return -1;
  }
  // Plays a common offer to its end: the fade, the level, its end, back to the menu.
  void PlayOffer(int index) {
    flow->SelectOffer(index);
    Run(0.5f);
    auto* level = dynamic_cast<WoodturningLevelHandler*>(flow->woodturningLevelHandler.Get());
    ASSERT_NE(level, nullptr);
    level->NextLevel();  // as the level-complete screen leaves it
    ASSERT_GE(SecondsUntil([this] { return !flow->woodturningLevelHandler; }, 10), 0);
  }
  UserData& record() { return *UserData::current; }

  std::filesystem::path dataDir;
  MemoryStoredSettings settings;
  ManualClock clock{DateTime::FromCivil(2026, 3, 2, 10, 0, 0)};
  std::unique_ptr<Scene> scene;
  GameFlow* flow = nullptr;
  LoadingView* loading = nullptr;
};

TEST_F(GameFlowTest, FirstLaunchClosesHalfASecondAfterTheFullBarWithoutAnAppOpenTry) {
  Launch();
  EXPECT_TRUE(loading->startLoading);
  const float full = SecondsUntil([this] { return loading->imageFilled->fillAmount >= 1; }, 20);
  ASSERT_GT(full, 7.0f);  // two eased steps of 2-2.5 s and the waits of 0.7 and 2 s come first
  const float closed = RunUntilLoadingCloses();
  EXPECT_NEAR(closed, LoadingView::kFirstLaunchCloseDelay, 2 * kDt);
  EXPECT_EQ(loading->appOpenTries(), 0);
  EXPECT_EQ(ScreenRegistry::Active()->ShowingNames(), std::vector<std::string>{"MainMenuView"});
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
  EXPECT_TRUE(flow->woodturningLevelHandler);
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
  const int n = flow->patternCollectionCommon.GetCount();
  ASSERT_GE(n, 5);
  // Three indices left: no refill; the offers show them in order.
  record().woodturningCommonOfferIndices = {4, 2, 3};
  flow->LoadWoodturningOffer();
  EXPECT_EQ(record().woodturningCommonOfferIndices, (std::vector<int32_t>{4, 2, 3}));
  const auto& offers = flow->woodturingOfferDatas;
  ASSERT_EQ(offers.size(), 4u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(offers[k].pattern->id, flow->patternCollectionCommon.GetPatternTemplateAtIndex(std::vector{4, 2, 3}[k])->id);
    EXPECT_GE(offers[k].reward, 250);
    EXPECT_LE(offers[k].reward, 300);
    EXPECT_EQ(offers[k].index, k);
  }
  EXPECT_EQ(offers[3].reward, GameFlow::kSpecialReward);
  // Every card shows a picture of its piece.
  for (const OfferData& o : offers) EXPECT_TRUE(flow->targetPictures.count(o.pattern->id)) << o.pattern->id;

  // Offer 1 played: entry 1 goes, then entry 0 or 1 of what is left; one
  // index left is two or fewer, so the whole list follows it.
  PlayOffer(1);
  const auto& pool = record().woodturningCommonOfferIndices;
  ASSERT_EQ(pool.size(), 1u + static_cast<size_t>(n));
  EXPECT_TRUE(pool[0] == 4 || pool[0] == 3) << pool[0];
  for (int i = 0; i < n; ++i) EXPECT_EQ(pool[1 + i], i);
  EXPECT_EQ(record().passCount, 1);
  EXPECT_EQ(record().woodturningLevel, 2);
  EXPECT_EQ(record().startCount, 1);
  EXPECT_EQ(ScreenRegistry::Active()->ShowingNames(), std::vector<std::string>{"MainMenuView"});
}

TEST_F(GameFlowTest, ALevelFromAnOfferMayPayThatOffersReward) {
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  flow->SelectOffer(2);
  Run(0.5f);
  auto* level = dynamic_cast<WoodturningLevelHandler*>(flow->woodturningLevelHandler.Get());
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
  EXPECT_TRUE(flow->woodturningOfferView->IsShowing());
  EXPECT_TRUE(flow->mainMenuUIObject->activeSelf());
  flow->woodturningOfferView->Hide();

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
  auto* level = dynamic_cast<WoodturningLevelHandler*>(flow->woodturningLevelHandler.Get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->indicatedPattern->id, design);
  EXPECT_EQ(level->maxReward, GameFlow::kDefaultMaxReward);
  EXPECT_EQ(scene->Find("Gallery"), nullptr) << "the gallery made way for the level";
  EXPECT_FALSE(flow->mainMenuUIObject->activeSelf());

  // Its end counts the level and leaves the offers the player has not played.
  const std::vector<int32_t> pool = record().woodturningCommonOfferIndices;
  const int special = record().woodturningSpecialOfferIndex, passes = record().passCount;
  level->NextLevel();
  ASSERT_GE(SecondsUntil([this] { return !flow->woodturningLevelHandler; }, 10), 0);
  EXPECT_EQ(record().passCount, passes + 1);
  EXPECT_EQ(record().woodturningCommonOfferIndices, pool);
  EXPECT_EQ(record().woodturningSpecialOfferIndex, special);
}

TEST_F(GameFlowTest, TheSpecialOfferPlaysOnlyForAnEarnedReward) {
  Launch("offline");
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  flow->SelectOffer(3);
  Run(0.1f);
  EXPECT_EQ(ScreenRegistry::Active()->DumpStates()["NotificationView"]["message"], "CHECK YOUR INTERNET");
  Run(1);
  EXPECT_FALSE(flow->woodturningLevelHandler);
  EXPECT_EQ(record().woodturningSpecialOfferIndex, 0);
}

TEST_F(GameFlowTest, AnEarnedSpecialOfferPlaysAndMovesOnToTheNextSpecialPiece) {
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  const auto pool = record().woodturningCommonOfferIndices;
  // The index runs past the list: it wraps round it.
  const int specials = flow->patternCollectionSpecial.GetCount();
  record().woodturningSpecialOfferIndex = specials + 2;
  flow->LoadWoodturningOffer();
  EXPECT_EQ(flow->woodturingOfferDatas[3].pattern->id,
            flow->patternCollectionSpecial.GetPatternTemplateAtIndex(2)->id);
  EXPECT_EQ(flow->woodturingOfferDatas[3].index, specials + 2);
  flow->SelectOffer(3);
  ASSERT_GE(SecondsUntil([this] { return static_cast<bool>(flow->woodturningLevelHandler); }, 15), 0)
      << "the advert plays out and grants its reward";
  auto* level = dynamic_cast<WoodturningLevelHandler*>(flow->woodturningLevelHandler.Get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->maxReward, GameFlow::kSpecialReward);
  level->NextLevel();  // as the level-complete screen leaves it
  ASSERT_GE(SecondsUntil([this] { return !flow->woodturningLevelHandler; }, 10), 0);
  EXPECT_EQ(record().woodturningSpecialOfferIndex, specials + 3);
  EXPECT_EQ(record().woodturningCommonOfferIndices, pool);
}

TEST_F(GameFlowTest, TheRatingPromptOpensOneSecondAfterTheSecondClearedLevelOnly) {
  Launch();
  ASSERT_GE(RunUntilLoadingCloses(), 0);
  RatePopup* rate = flow->ratePopup.Get();
  PlayOffer(0);
  EXPECT_FALSE(rate->IsShowing());  // one cleared level is not listed
  flow->SelectOffer(0);
  Run(0.5f);
  dynamic_cast<WoodturningLevelHandler*>(flow->woodturningLevelHandler.Get())->NextLevel();
  ASSERT_GE(SecondsUntil([this] { return !flow->woodturningLevelHandler; }, 10), 0);
  // Shown at once but empty; the panel comes up a second later.
  EXPECT_TRUE(rate->IsShowing());
  EXPECT_FLOAT_EQ(rate->main->transform().localScale.x, 0);
  Run(0.9f);
  EXPECT_FLOAT_EQ(rate->main->transform().localScale.x, 0);
  Run(0.6f);
  EXPECT_GT(rate->main->transform().localScale.x, 0.9f);
  rate->Hide();
  PlayOffer(0);
  EXPECT_EQ(record().passCount, 3);
  EXPECT_FALSE(rate->IsShowing());
}

}  // namespace
}  // namespace ws
