#include "economy/LevelCompletedUIView.h"

#include <gtest/gtest.h>

#include "../progress/ProgressFixture.h"
#include "economy/RewardChestPopup.h"
#include "economy/SharedPopupManager.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdsSettings.h"
#include "services/AdsUtility.h"
#include "services/SimulatedAdsSdk.h"

namespace ws {
namespace {

TEST(LevelCompletedUIView, RewardTruncatesBeforeTripling) {
  struct Case {
    float accuracy, multiplier;
    int reward, tripled;
  };
  for (const Case c : {Case{33.3f, 3, 99, 297}, Case{100, 3, 300, 900}, Case{0, 3, 0, 0}, Case{50.0019f, 3, 150, 450},
                       Case{12.5f, 2.5f, 31, 93}}) {
    SCOPED_TRACE(c.accuracy);
    EXPECT_EQ(LevelCompletedUIView::RewardFor(c.accuracy, c.multiplier), c.reward);
    EXPECT_EQ(LevelCompletedUIView::RewardFor(c.accuracy, c.multiplier) * 3, c.tripled);
  }
}

TEST(LevelCompletedUIView, CountLastsThreeHundredthsOfTheScoreWithinOneAndTwoAndAHalfSeconds) {
  for (auto [accuracy, seconds] : {std::pair{0.0f, 1.0f}, {20.0f, 1.0f}, {50.0f, 1.5f}, {100.0f, 2.5f}, {90.0f, 2.5f}})
    EXPECT_FLOAT_EQ(LevelCompletedUIView::CountDuration(accuracy), seconds) << accuracy;
}

TEST(LevelCompletedUIView, PercentRoundsHalvesToTheEvenNeighbour) {
  for (auto [value, text] : {std::pair{12.5f, "12%"}, {13.5f, "14%"}, {72.5f, "72%"}, {73.5f, "74%"}, {0.4f, "0%"},
                             {99.6f, "100%"}})
    EXPECT_EQ(LevelCompletedUIView::PercentText(value), text) << value;
}

// The screen with its texts and buttons, over an advert network whose
// rewarded advert is short enough to end while the accuracy still counts up.
class LevelCompletedFlowTest : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    Launch();
    sim = &scene.CreateObject("SimulatedAdsSdk")
               .AddComponent<SimulatedAdsSdk>(SimulatedAdsSettings{
                   .loadSeconds = 0.1f, .fullscreenSeconds = 0.2f, .autoCloseSeconds = 0});
    AdsUtility::StartAds(sim, AdsSettings{});
    SceneObject& root = scene.CreateObject("LevelCompletedUI");
    root.SetActive(false);
    view = &root.AddComponent<LevelCompletedUIView>();
    auto text = [&](const char* parent) {
      SceneObject& p = scene.CreateObject(parent, &root.transform());
      return &scene.CreateObject("Label", &p.transform()).AddComponent<Text>();
    };
    view->textAccuracy = text("textAccuracy");
    view->textReward = text("textReward");
    view->textRewardClaimed = text("textRewardClaimed");
    view->textGoNext = text("buttonContinue");
    for (const char* name : {"buttonClaimX3", "buttonKeep"}) {
      Button& b = scene.CreateObject(name, &root.transform()).AddComponent<Button>();
      (std::string(name) == "buttonKeep" ? view->buttonKeep : view->buttonClaimX3) = &b;
    }
  }
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) {
      clock.Advance(1 / 60.0);
      scene.Step(1 / 60.f);
    }
  }

  Scene scene{clock};
  SimulatedAdsSdk* sim = nullptr;
  LevelCompletedUIView* view = nullptr;
};

// The stars end the wait long before a count of 2.5 s does, so the x3 button
// is there while the count runs; a reward earned then keeps its tripled text.
TEST_F(LevelCompletedFlowTest, AnX3RewardEarnedDuringTheCountKeepsItsTripledText) {
  Seconds(2);
  ASSERT_TRUE(AdsUtility::IsRewardedAdsReady());
  view->accuracy = 100;
  view->rewardMultiplier = 3;
  view->Open(false, false);
  Seconds(1.2f);
  ASSERT_TRUE(view->buttonClaimX3->sceneObject().activeSelf()) << "offered before the count ends";
  view->ClaimX3();
  Seconds(0.5f);
  ASSERT_TRUE(view->claimX3);
  EXPECT_LT(std::stof(view->textAccuracy->text), 100) << "the count still runs";
  Seconds(1.5f);
  EXPECT_EQ(view->textAccuracy->text, "100%");
  EXPECT_EQ(view->textReward->text, "900");
  EXPECT_EQ(view->reward, 900);
}

// The chest opens over the screen once the coins of every fifth cleared level
// have landed; the screen stays until it closes, then moves on as it would.
TEST_F(LevelCompletedFlowTest, EveryFifthClearedLevelOpensTheChestWhoseCloseMovesOn) {
  SceneObject& canvas = scene.CreateObject("CanvasPopups");
  RectTransform::Of(canvas);
  RewardChestPopup& chest = SharedPopupManager::Register(RewardChestPopup::Build(scene, canvas.transform(), {}));
  int next = 0;
  view->OnNext = [&] { ++next; };
  // The flow counts the level as its coins land.
  view->OnCoinsLanded = [] { ++UserData::current->passCount; };
  for (int cleared = 1; cleared <= 11; ++cleared) {
    SCOPED_TRACE(cleared);
    view->accuracy = 50;
    view->Open(false, false);
    Seconds(4);
    view->GoNext();
    Seconds(3);
    ASSERT_EQ(UserData::current->passCount, cleared);
    const bool opens = cleared == 5 || cleared == 10;
    EXPECT_EQ(chest.IsShowing(), opens);
    EXPECT_EQ(view->IsShowing(), opens) << "the screen waits under the chest";
    if (opens) {
      EXPECT_EQ(next, cleared - 1);
      chest.Close();
      Seconds(0.5f);
      EXPECT_FALSE(view->IsShowing());
    }
    EXPECT_EQ(next, cleared);
  }
}

}  // namespace
}  // namespace ws
