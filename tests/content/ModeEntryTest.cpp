#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameFlowFixture.h"
#include "board/BoardEvaluateStep.h"
#include "economy/LevelCompletedUIView.h"
#include "economy/SharedPopupManager.h"
#include "economy/ShopPopup.h"
#include "woodcarve/WoodCarveLevelHandler.h"
#include "woodlaser/LaserController.h"
#include "woodlaser/WoodLaserCutStep.h"
#include "woodlaser/WoodLaserLevelHandler.h"
#include "woodlaser/WoodLaserSkinCustomization.h"
#include "menu/ButtonSelectMode.h"
#include "menu/ButtonTryIt.h"
#include "services/AdsPosition.h"
#include "services/SimulatedAdsSdk.h"

namespace ws {
namespace {

using test::kDt;
using test::ScratchFactory;
using test::ScratchLevel;

// Two modes that exist only here, on the rules of the board modes' entries: one
// opening on the third day of play, one bought for 2000 coins or tried for a
// rewarded advert.
class ModeEntryTest : public test::GameFlowTest {
 protected:
  static constexpr int kDayMode = 1, kPaidMode = 2;

  std::vector<PlayableMode> Modes() {
    std::vector<PlayableMode> modes = GameModes::Playable({.assetsDir = WOODSHOP_ASSETS_DIR, .dataDir = dataDir.string()});
    modes.resize(1);  // woodturning
    modes.push_back({.name = "dayMode",
                     .analyticsName = "daymode",
                     .levelCounter = &UserData::woodCarveLevel,
                     .unlocked = &UserData::woodCarveUnlocked,
                     .buttonText = "DAY MODE",
                     .factory = factory,
                     .unlockDay = 3});
    modes.push_back({.name = "paidMode",
                     .analyticsName = "paidmode",
                     .levelCounter = &UserData::woodLaserLevel,
                     .unlocked = &UserData::woodLaserUnlocked,
                     .buttonText = "PAID MODE",
                     .factory = factory,
                     .unlockPrice = 2000,
                     .tryAdPosition = "try_woodlaser"});
    return modes;
  }
  void LaunchMenu(const std::string& ads = "none") {
    Launch(ads, Modes());
    // No rating prompt over the menu after the second level.
    record().rated = true;
    ASSERT_GE(RunUntilLoadingCloses(30), 0);
    Run(0.1f);
  }
  // The record as the store holds it after its last flush: what survives a kill.
  nlohmann::json Flushed() {
    const auto& f = settings.flushed();
    const auto it = f.find("user_data");
    return it == f.end() ? nlohmann::json() : nlohmann::json::parse(std::get<std::string>(it->second));
  }
  std::string Notice() {
    const auto states = ScreenRegistry::Active()->DumpStates();
    return states.contains("NotificationView") ? states["NotificationView"].value("message", "") : "";
  }
  ButtonSelectMode& Button(int mode) { return *flow->modeButtons[static_cast<size_t>(mode)]; }
  // Whether the button's part `name` (anywhere under it) is shown.
  bool Shown(std::string_view name, int mode) {
    std::function<const SceneObject*(const Transform&)> find = [&](const Transform& t) -> const SceneObject* {
      for (const Transform* c : t.children()) {
        if (c->sceneObject().name == name) return &c->sceneObject();
        if (const SceneObject* o = find(*c)) return o;
      }
      return nullptr;
    };
    const SceneObject* o = find(Button(mode).transform());
    return o && o->activeInHierarchy();
  }
  ScratchLevel* Level() { return dynamic_cast<ScratchLevel*>(flow->levelHandler.Get()); }

  std::shared_ptr<ScratchFactory> factory = std::make_shared<ScratchFactory>();
};

TEST_F(ModeEntryTest, TheThirdDayOfPlayOpensTheDayModeAtTheNextStartAndTheSecondDoesNot) {
  LaunchMenu();
  EXPECT_EQ(record().dayActive, 1);
  EXPECT_FALSE(Button(kDayMode).IsUnlocked());
  EXPECT_TRUE(Shown("lockTag", kDayMode)) << "the locked look";
  ASSERT_TRUE(Tap("buttonDayMode"));
  EXPECT_EQ(Notice(), "UNLOCKED ON DAY 3");
  Run(0.5f);
  EXPECT_FALSE(flow->levelHandler);

  clock.Advance(86400);
  LaunchMenu();
  EXPECT_EQ(record().dayActive, 2);
  EXPECT_FALSE(record().woodCarveUnlocked);
  EXPECT_FALSE(Button(kDayMode).IsUnlocked());

  clock.Advance(86400);
  LaunchMenu();
  EXPECT_EQ(record().dayActive, 3);
  EXPECT_TRUE(record().woodCarveUnlocked);
  EXPECT_TRUE(Flushed().value("woodCarveUnlocked", false)) << "saved as it opens";
  EXPECT_TRUE(Button(kDayMode).IsUnlocked());
  EXPECT_FALSE(Shown("lockTag", kDayMode));
  EXPECT_FALSE(record().woodLaserUnlocked) << "the paid mode has no day";
}

// Level counter 1 plays the list's entry 0; past the list's end it starts again.
TEST_F(ModeEntryTest, BoardModesPlayTheirShippedLevelsInTurnAndTheListRepeats) {
  for (const char* name : {"woodcarve", "woodlaser"}) {
    SCOPED_TRACE(name);
    const GameMode* mode = GameModes::Find(name);
    ASSERT_TRUE(mode && mode->playable);
    const PlayableMode entry = mode->playable({.assetsDir = WOODSHOP_ASSETS_DIR, .dataDir = dataDir.string()});
    std::vector<std::string> ids;
    for (int level = 1; level <= 40 && (ids.empty() || entry.factory->LevelAt(level)->id != ids.front()); ++level)
      ids.push_back(entry.factory->LevelAt(level)->id);
    const int n = static_cast<int>(ids.size());
    ASSERT_GE(n, 2);
    ASSERT_LT(n, 40);
    for (int level = n + 1; level <= 3 * n; ++level)
      EXPECT_EQ(entry.factory->LevelAt(level)->id, ids[static_cast<size_t>((level - 1) % n)]) << level;
  }
}

TEST_F(ModeEntryTest, TwoThousandCoinsBuyThePaidModeAtOnceAndStartNoLevel) {
  LaunchMenu();
  record().money = 2000;
  Run(0.1f);
  EXPECT_FALSE(Shown("buttonTryIt", kPaidMode)) << "the badge shows only below the price";
  const int flushes = settings.flushCount();
  ASSERT_TRUE(Tap("buttonPaidMode"));
  EXPECT_EQ(record().money, 0);
  EXPECT_TRUE(record().woodLaserUnlocked);
  EXPECT_GT(settings.flushCount(), flushes);
  EXPECT_EQ(Flushed().value("money", -1), 0) << "the coins and the unlock reach the store together";
  EXPECT_TRUE(Flushed().value("woodLaserUnlocked", false));
  EXPECT_TRUE(Button(kPaidMode).IsUnlocked());
  EXPECT_FALSE(Shown("lockTag", kPaidMode));
  Run(0.5f);
  EXPECT_FALSE(flow->levelHandler) << "buying opens the mode; the next tap plays";
  ASSERT_TRUE(Tap("buttonPaidMode"));
  Run(0.5f);
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->input->id, "scratch_1") << "level 1 of the mode";

  // A new launch keeps it open.
  Level()->Finish();
  Run(0.2f);
  LaunchMenu();
  EXPECT_TRUE(Button(kPaidMode).IsUnlocked());
}

// Below the price with the badge showing, the tap offers one level for the
// "try_woodlaser" advert: the level plays, the mode stays locked, and clearing it
// still raises the mode's counter. With no try to offer: "NOT ENOUGH COINS".
TEST_F(ModeEntryTest, BelowThePriceTheBadgeOffersOneLevelForAnAdvertWithoutOpeningTheMode) {
  LaunchMenu("normal");
  record().money = 1990;
  Run(0.1f);
  EXPECT_TRUE(Shown("buttonTryIt", kPaidMode));
  ASSERT_TRUE(Tap("buttonPaidMode"));
  EXPECT_EQ(AdsPosition::positionRewarded, "try_woodlaser");
  EXPECT_EQ(record().money, 1990) << "nothing is paid";
  ASSERT_GE(SecondsUntil([this] { return Level() != nullptr; }, 20), 0) << "the advert plays out and grants its level";
  EXPECT_EQ(Level()->input->id, "scratch_1");
  EXPECT_FALSE(record().woodLaserUnlocked);
  Level()->Finish();
  Run(0.2f);
  EXPECT_EQ(record().woodLaserLevel, 2);
  EXPECT_FALSE(record().woodLaserUnlocked);
  EXPECT_FALSE(Button(kPaidMode).IsUnlocked());

  // A mode with no try: too few coins is all there is to say.
  flow->modes[kPaidMode].tryAdPosition.clear();
  // The advert's card closes by itself a while after granting the level.
  ASSERT_GE(SecondsUntil(
                [] {
                  SceneObject* b = ScreenRegistry::Active()->FindOnScreen("buttonPaidMode");
                  return b && EventSystem::current()->ScreenRectOf(*b);
                },
                20),
            0);
  record().money = 1990;  // the level paid its coins
  ASSERT_TRUE(Tap("buttonPaidMode"));
  EXPECT_EQ(Notice(), "NOT ENOUGH COINS");
  EXPECT_FALSE(record().woodLaserUnlocked);
  Run(0.5f);
  EXPECT_FALSE(flow->levelHandler);
}

// The badge follows the coins both ways, switching only when the answer
// changes, on the locked mode and on the bought one alike.
TEST_F(ModeEntryTest, TheTryBadgeShowsExactlyWhileTheCoinsAreBelowThePrice) {
  LaunchMenu();
  for (const bool bought : {false, true}) {
    record().woodLaserUnlocked = bought;
    flow->RefreshModeButtons();
    for (const auto [coins, shown] : {std::pair{150, true}, {1999, true}, {2000, false}, {5000, false}, {0, true}}) {
      record().money = coins;
      Run(kDt);
      EXPECT_EQ(Shown("buttonTryIt", kPaidMode), shown) << coins << (bought ? ", bought" : ", locked");
      EXPECT_EQ(flow->modeTryIts[kPaidMode]->targetIsActive, shown) << coins;
    }
  }
}

// A board level's coins are saved the moment they land, with the level's end.
TEST_F(ModeEntryTest, ALevelsCoinsReachTheStoreAsTheyLand) {
  LaunchMenu();
  record().woodCarveUnlocked = true;
  flow->RefreshModeButtons();
  const int coins = record().money;
  ASSERT_TRUE(Tap("buttonDayMode"));
  Run(0.5f);
  ASSERT_NE(Level(), nullptr);
  Level()->Finish();
  const nlohmann::json stored = Flushed();
  EXPECT_EQ(stored.value("money", -1), coins + GameFlow::kDefaultMaxReward);
  EXPECT_EQ(stored.value("woodCarveLevel", -1), 2);
  EXPECT_EQ(stored.value("passCount", -1), 1);
}

}  // namespace
}  // namespace ws

namespace ws {
namespace {

// The table's board modes carry the rules of their entry.
TEST_F(ModeEntryTest, TheBoardModesOpenOnDayThreeAndForTwoThousandCoinsOrATry) {
  const auto modes = GameModes::Playable({.assetsDir = WOODSHOP_ASSETS_DIR, .dataDir = dataDir.string()});
  const auto find = [&](const char* name) {
    return *std::find_if(modes.begin(), modes.end(), [&](const PlayableMode& m) { return m.name == name; });
  };
  const PlayableMode carve = find("woodcarve"), laser = find("woodlaser");
  EXPECT_EQ(carve.unlockDay, 3);
  EXPECT_EQ(carve.unlockPrice, 0);
  EXPECT_EQ(carve.LockedNotice(), "UNLOCKED ON DAY 3");
  EXPECT_EQ(laser.unlockDay, 0);
  EXPECT_EQ(laser.unlockPrice, 2000);
  EXPECT_EQ(laser.tryAdPosition, "try_woodlaser");
  EXPECT_EQ(laser.LockedNotice(), "NOT ENOUGH COINS");
}

// From a launch on the third day of play with 2000 coins: woodcarve is open,
// woodlaser is bought from its button, and a level of each is played from the
// menu to its reward (each step ended as its done would end it); the coins and
// the level's end are in the store the moment they land.
TEST_F(ModeEntryTest, OnDayThreeWithTwoThousandCoinsBothBoardModesPlayFromTheMenuToTheirReward) {
  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(30), 0);
  record().money = 2000;
  record().rated = true;
  clock.Advance(2 * 86400);
  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(30), 0);
  Run(0.1f);
  EXPECT_EQ(record().dayActive, 3);
  EXPECT_TRUE(record().woodCarveUnlocked);
  ASSERT_TRUE(Tap("buttonWoodlaser"));
  EXPECT_TRUE(record().woodLaserUnlocked);
  EXPECT_EQ(record().money, 0);

  for (const auto [button, counter, full] :
       {std::tuple{"buttonWoodcarve", &UserData::woodCarveLevel, true},
        std::tuple{"buttonWoodlaser", &UserData::woodLaserLevel, false}}) {
    SCOPED_TRACE(button);
    const int coins = record().money, level = record().*counter;
    ASSERT_TRUE(Tap(button));
    Run(0.5f);
    LevelHandler* handler = flow->levelHandler.Get();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->stepIndex, 0);
    Run(1);
    LevelCompletedUIView* screen = nullptr;
    // Each step before the evaluation ended as its done would end it.
    ASSERT_GE(SecondsUntil(
                  [&] {
                    StepBase* step = handler->CurrentStep();
                    if (step && !step->isCompleted && !dynamic_cast<BoardEvaluateStep*>(step)) step->End();
                    screen = scene->FindObjectOfType<LevelCompletedUIView>();
                    return screen && screen->IsShowing();
                  },
                  30),
              0);
    EXPECT_TRUE(screen->productKept) << "only the x3 button";
    if (full) EXPECT_EQ(screen->accuracy, 100);
    Run(3);
    const int reward = screen->reward;
    EXPECT_GT(reward, 0);
    screen->GoNext();
    ASSERT_GE(SecondsUntil([&] { return record().money == coins + reward; }, 5), 0);
    const nlohmann::json stored = Flushed();
    EXPECT_EQ(stored.value("money", -1), coins + reward) << "in the store as they land";
    EXPECT_EQ(stored.value(button == std::string("buttonWoodcarve") ? "woodCarveLevel" : "woodLaserLevel", -1),
              level + 1);
    ASSERT_GE(SecondsUntil([&] { return !flow->levelHandler; }, 5), 0) << "back to the menu";
    EXPECT_TRUE(flow->mainMenuUIObject->activeSelf());
    Run(0.5f);
  }
}

// The real board modes' shop rules: woodcarve's level shows no shop button;
// woodlaser's offers its lasers and boards, and a laser or a board bought
// there goes onto its level at once and into the store.
TEST_F(ModeEntryTest, TheLaserLevelsShopOffersLasersAndBoardsAndItsLevelWearsAChoiceAtOnce) {
  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(30), 0);
  record().money = 800;
  record().rated = true;
  record().woodLaserUnlocked = true;
  clock.Advance(2 * 86400);
  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(30), 0);
  Run(0.1f);
  ASSERT_TRUE(record().woodCarveUnlocked);

  ASSERT_TRUE(Tap("buttonWoodcarve"));
  Run(0.5f);
  ASSERT_NE(dynamic_cast<WoodCarveLevelHandler*>(flow->levelHandler.Get()), nullptr);
  EXPECT_FALSE(flow->buttonShop->activeSelf()) << "no shop in a woodcarve level";

  Launch("none");
  ASSERT_GE(RunUntilLoadingCloses(30), 0);
  Run(0.1f);
  // The shop of this launch: the one before went with its scene.
  ShopPopup& shop = *SharedPopupManager::Get<ShopPopup>();
  ASSERT_TRUE(Tap("buttonWoodlaser"));
  Run(0.5f);
  auto* level = dynamic_cast<WoodLaserLevelHandler*>(flow->levelHandler.Get());
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->stepCut && level->stepCut->laser && level->customization);
  EXPECT_EQ(level->stepCut->laser->GetId(), "laser_0");
  ASSERT_TRUE(flow->buttonShop->activeSelf());
  ASSERT_TRUE(Tap("buttonShop"));
  Run(0.5f);
  EXPECT_EQ(shop.availableTabIndices, (std::vector<int>{ShopPopup::kTabLasers, ShopPopup::kTabWoodBoards}));
  EXPECT_EQ(shop.selectedIndex, ShopPopup::kTabLasers);

  ASSERT_TRUE(Tap("laser_1"));
  EXPECT_EQ(record().currentLaserId, "laser_1");
  ASSERT_TRUE(level->stepCut->laser);
  EXPECT_EQ(level->stepCut->laser->GetId(), "laser_1") << "the level's laser changes at once";
  ASSERT_TRUE(Tap("buttonTabBoards"));
  Run(0.1f);
  ASSERT_TRUE(Tap("wood_board_1"));
  EXPECT_EQ(record().currentWoodBoardId, "wood_board_1");
  const ItemDataWoodBoard* board = ItemDataCollection::Instance()->GetWoodBoard("wood_board_1");
  ASSERT_TRUE(board && level->customization->woodSurfaceMaterial);
  EXPECT_EQ(level->customization->woodSurfaceMaterial->GetTexture(Shader::PropertyToID("_MainTex")),
            board->woodTexture.get())
      << "the board wears the chosen wood at once";
  EXPECT_EQ(record().money, 0);
  const nlohmann::json stored = Flushed();
  EXPECT_EQ(stored.value("currentLaserId", ""), "laser_1") << "kept for the next launch";
  EXPECT_EQ(stored.value("currentWoodBoardId", ""), "wood_board_1");
  EXPECT_EQ(stored.value("money", -1), 0);
}

}  // namespace
}  // namespace ws
