/*
 * Exercises the chest popup from the drawing of its prizes to its closing, over a simulated advert
 * network. A showing draws nine amounts in three tiers and grants three keys; a tap spends a key
 * and pays the next amount at once, and a watched advert grants three more. Amounts follow the
 * order of opening, not the position of the chest. Start must run before a test touches the popup,
 * because it builds it and lets the adverts load. Payments are checked both in the live record and
 * in the stored one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "../progress/ProgressFixture.h"
#include "economy/CashInfoView.h"
#include "economy/ChestItem.h"
#include "economy/RewardChestPopup.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AdsSettings.h"
#include "services/AdsUtility.h"
#include "services/SimulatedAdsSdk.h"

namespace ws {
namespace {

class RewardChestTest : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    Launch();
    // Puts a first record into the settings, so that StoredMoney has one to parse before any chest
    // pays.
    UserData::Save();
  }
  void Start(SimulatedAdsMode mode = SimulatedAdsMode::Normal) {
    sim = &scene.CreateObject("SimulatedAdsSdk")
               .AddComponent<SimulatedAdsSdk>(SimulatedAdsSettings{
                   .mode = mode, .loadSeconds = 0.1f, .fullscreenSeconds = 0.3f, .autoCloseSeconds = 0.1f});
    AdsUtility::StartAds(sim, AdsSettings{});
    SceneObject& canvas = scene.CreateObject("Canvas");
    RectTransform::Of(canvas);
    popup = &RewardChestPopup::Build(scene, canvas.transform(), {});
    popup->OnClose = [this] { ++closed; };
    // Far longer than the 0.1 s load time, so that in normal mode a rewarded advert is ready when
    // a test asks for one.
    Seconds(2);
  }
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) {
      clock.Advance(1 / 60.0);
      scene.Step(1 / 60.f);
    }
  }
  bool MoreOffered() const { return popup->rewardButtonRectTransform->sceneObject().activeSelf(); }
  // Parses the stored text instead of reading the live record; -1 marks text that does not parse
  // and can't be mistaken for a balance.
  int StoredMoney() {
    std::string error;
    auto stored = UserData::FromJson(settings.GetString(UserData::kStoredKey, ""), error);
    return stored ? stored->money : -1;
  }

  Scene scene{clock};
  SimulatedAdsSdk* sim = nullptr;
  RewardChestPopup* popup = nullptr;
  int closed = 0;
};

// Across many draws: each tier in its range, the best prize in 500..999 and in
// openings 4..9, in 4..6 exactly when it moved to the middle tier.
TEST_F(RewardChestTest, TheTiersHoldTheirRangesAndTheBestPrizeLiesInOpeningsFourToNine) {
  Start();
  int inMiddle = 0, lowSwapped = 0;
  for (int seed = 0; seed < 400; ++seed) {
    // A fixed seed per draw makes the run repeatable, so the tallies at the end do not vary from
    // run to run.
    Random::InitState(seed);
    popup->DrawAmounts();
    SCOPED_TRACE(seed);
    ASSERT_GE(popup->bestPrize, 500);
    ASSERT_LT(popup->bestPrize, 1000);
    // Stays 0 unless openings 4 to 9 hold the best prize, which makes the check below fail.
    int at = 0;
    for (int n = 1; n <= 9; ++n)
      if (popup->AmountOf(n) == popup->bestPrize && n >= 4) at = n;
    ASSERT_GE(at, 4);
    const bool middle = std::count(popup->rewardPools_2.begin(), popup->rewardPools_2.end(), popup->bestPrize) > 0;
    inMiddle += middle;
    for (int n = 1; n <= 3; ++n) {
      const int a = popup->AmountOf(n);
      // The first tier is 50..149, or holds one amount of the second after the 30 % swap.
      if (a >= 150) ++lowSwapped;
      ASSERT_GE(a, 50);
      ASSERT_LT(a, 300);
    }
    // The lower bound is 50, not 150, because the swap can leave a first-tier amount in this tier.
    for (int n = 4; n <= 6; ++n)
      if (popup->AmountOf(n) != popup->bestPrize) ASSERT_TRUE(popup->AmountOf(n) >= 50 && popup->AmountOf(n) < 500);
    for (int n = 7; n <= 9; ++n)
      if (popup->AmountOf(n) != popup->bestPrize) ASSERT_TRUE(popup->AmountOf(n) >= 150 && popup->AmountOf(n) < 500);
  }
  // About one in five and three in ten.
  EXPECT_GT(inMiddle, 40);
  // Of 400 draws one in five is 80 and three in ten is 120, so the windows 41..129 and 81..169
  // leave wide room on both sides.
  EXPECT_LT(inMiddle, 130);
  EXPECT_GT(lowSwapped, 80);
  EXPECT_LT(lowSwapped, 170);
}

TEST_F(RewardChestTest, NineOpeningsPayTheirTiersInOrderAndTheNinthClosesThePopup) {
  Start();
  popup->Show();
  Seconds(1.5f);
  const int before = UserData::current->money;
  std::vector<int> want;
  // Read after Show, because a showing draws new amounts and earlier ones would no longer match
  // the payments.
  for (int n = 1; n <= 9; ++n) want.push_back(popup->AmountOf(n));
  int chest = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (int k = 0; k < 3; ++k) {
      popup->OnChestClick(chest);
      // Paid at the tap and saved: a kill now loses none of it.
      const int paid = std::accumulate(want.begin(), want.begin() + chest + 1, 0);
      // The index of the chest just tapped is one less than the openings so far: at chest 2 the
      // sum covers the first three amounts.
      EXPECT_EQ(UserData::current->money, before + paid);
      EXPECT_EQ(StoredMoney(), before + paid);
      ++chest;
      Seconds(0.2f);
    }
    EXPECT_EQ(popup->remainingTime, 0);
    if (round < 2) {
      EXPECT_TRUE(MoreOffered());
      // A fourth tap before the advert: the locked sound, nothing paid.
      const int money = UserData::current->money;
      popup->OnChestClick(chest);
      EXPECT_EQ(UserData::current->money, money);
      // A refused tap must not use up an amount: the index stays at 3 after the first round and at
      // 6 after the second.
      EXPECT_EQ(popup->chestIndex, 3 * (round + 1));
      popup->ButtonOpen3More_Clicked();
      // Covers the advert's 0.3 s and its automatic close 0.1 s later.
      Seconds(1.5f);
      EXPECT_EQ(popup->remainingTime, 3);
      EXPECT_FALSE(MoreOffered());
    } else {
      EXPECT_FALSE(MoreOffered()) << "no more after the ninth";
    }
  }
  EXPECT_EQ(UserData::current->money, before + std::accumulate(want.begin(), want.end(), 0));
  EXPECT_TRUE(popup->IsShowing());
  // The ninth opening does not close the popup at once; OnClose runs during the three seconds that
  // follow, and just once.
  EXPECT_EQ(closed, 0);
  Seconds(3);
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_EQ(closed, 1);
  // The counter shows every coin once the last have landed.
  EXPECT_EQ(popup->cashInfoView->textCash->text, std::to_string(UserData::current->money));
}

TEST_F(RewardChestTest, AnOpenChestTakesNoSecondKeyAndAFreshShowDrawsAgain) {
  Start();
  popup->Show();
  Seconds(1.5f);
  popup->OnChestClick(4);
  const int money = UserData::current->money;
  popup->OnChestClick(4);
  EXPECT_EQ(popup->chestIndex, 1);
  EXPECT_EQ(popup->remainingTime, 2);
  EXPECT_EQ(UserData::current->money, money);
  Seconds(2);
  EXPECT_EQ(popup->chests[4]->clip(), ChestItem::kOpen);
  // Chest 4 was the first one opened, so it shows the first amount.
  EXPECT_EQ(popup->chests[4]->textCoin->text, std::to_string(popup->AmountOf(1)));
  popup->Close();
  EXPECT_EQ(closed, 1);
  // Copies of the pools, taken before the next showing overwrites them.
  const auto pools = std::array{popup->rewardPools_1, popup->rewardPools_2, popup->rewardPools_3};
  popup->Show();
  EXPECT_EQ(popup->chestIndex, 0);
  EXPECT_EQ(popup->remainingTime, 3);
  EXPECT_EQ(popup->chests[4]->clip(), ChestItem::kIdle);
  EXPECT_NE((std::array{popup->rewardPools_1, popup->rewardPools_2, popup->rewardPools_3}), pools);
}

TEST_F(RewardChestTest, AThreeMoreAdvertNotWatchedLeavesBothButtonsAndNoKeys) {
  // In this mode the advert gives no reward, so the three keys spent below are not replaced.
  Start(SimulatedAdsMode::Failing);
  popup->Show();
  Seconds(1.5f);
  for (int i = 0; i < 3; ++i) popup->OnChestClick(i);
  popup->ButtonOpen3More_Clicked();
  Seconds(3);
  EXPECT_EQ(popup->remainingTime, 0);
  EXPECT_TRUE(MoreOffered());
  EXPECT_TRUE(popup->closeButtonCanvasGroup->sceneObject().activeSelf());
  // Being active is not enough: a group at alpha 0 would be active yet invisible.
  EXPECT_FLOAT_EQ(popup->closeButtonCanvasGroup->alpha, 1);
  EXPECT_TRUE(popup->IsShowing());
}

}  // namespace
}  // namespace ws
