/*
 * Runs the advert services against the simulated SDK, which plays adverts by itself as scene time
 * passes, so these tests raise no notices. Start adds the SDK to the scene, starts the services on
 * it and collects the notices meant for the player. The tests then request adverts through
 * AdsUtility and step frames to see whether rewards, continuations and banners follow in each
 * mode.
 */
#include "services/SimulatedAdsSdk.h"

#include <gtest/gtest.h>

#include "AdsTestFixture.h"
#include "services/Notice.h"

namespace ws::test {
namespace {

class SimulatedAdsSdkTest : public AdsFixture {
 protected:
  SimulatedAdsSdk& Start(SimulatedAdsMode mode, float autoClose = 1.0f) {
    // The SDK is a component of the scene, so it advances with each frame and lives only as long
    // as the scene does.
    auto& sim = scene->CreateObject("ads sdk").AddComponent<SimulatedAdsSdk>(
        SimulatedAdsSettings{.mode = mode, .autoCloseSeconds = autoClose});
    AdsUtility::StartAds(&sim, settings);
    Notice::SetSink([this](const std::string& t) { notices.push_back(t); });
    AdsUtility::ShowRewardedNotices();
    return sim;
  }
  ~SimulatedAdsSdkTest() override {
    // Undone here because the sink captures this fixture and would otherwise point to a destroyed
    // object.
    AdsUtility::HideRewardedNotices();
    Notice::SetSink(nullptr);
  }
  std::vector<std::string> notices;
};

TEST_F(SimulatedAdsSdkTest, RewardedAdvertPlaysItsCountdownGrantsTheRewardAndCloses) {
  auto& sim = Start(SimulatedAdsMode::Normal);
  ASSERT_TRUE(RunUntil([] { return AdsUtility::IsRewardedAdsReady(); }, 2));
  EXPECT_TRUE(AdsUtility::IsInitiated());
  int rewards = 0, closed = 0;
  AdsEventManager::OnRewardedAdClosed.Add([&] { ++closed; });
  AdsUtility::ShowRewardedAds("unlock_log", [&] { ++rewards; });
  ASSERT_TRUE(sim.IsShowingFullscreen());
  EXPECT_EQ(sim.FullscreenFormat(), AdFormat::Rewarded);
  EXPECT_FLOAT_EQ(sim.FullscreenSecondsLeft(), 5);
  // The countdown lasts 5 s: no reward at 4.9 s, granted at 5.1 s. By 5.4 s the callback has run
  // once and the advert is still open; it closes 1 s after the countdown, so it is gone at 6.4 s.
  Run(4.9);
  EXPECT_FALSE(sim.RewardGranted());
  Run(0.2);
  EXPECT_TRUE(sim.RewardGranted());
  Run(0.3);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(sim.IsShowingFullscreen());
  Run(1);
  EXPECT_FALSE(sim.IsShowingFullscreen()) << "closes itself after the countdown";
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewards, 1);
  const auto dump = AdsUtility::Dump();
  EXPECT_EQ(dump["mediated"]["rewardsGranted"], 1);
  EXPECT_TRUE(dump["screen"]["fullscreen"].is_null());
}

TEST_F(SimulatedAdsSdkTest, ClosingEarlyGrantsNothing) {
  auto& sim = Start(SimulatedAdsMode::Normal, /*autoClose=*/-1);
  ASSERT_TRUE(RunUntil([] { return AdsUtility::IsRewardedAdsReady(); }, 2));
  int rewards = 0;
  AdsUtility::ShowRewardedAds("unlock_table", [&] { ++rewards; });
  // Closes at 2 s of the 5 s countdown. The 5 s run afterwards goes past the point where the
  // reward would have come, so a late grant would be caught.
  Run(2);
  EXPECT_EQ(AdsUtility::Dump()["screen"]["fullscreen"]["format"], "rewarded");
  sim.Close();
  Run(5);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(sim.IsShowingFullscreen());
}

TEST_F(SimulatedAdsSdkTest, OfflineRewardedRequestSaysCheckYourInternet) {
  Start(SimulatedAdsMode::Offline);
  Run(3);
  int rewards = 0;
  AdsUtility::ShowRewardedAds("x2_dailybonus", [&] { ++rewards; });
  EXPECT_EQ(notices, std::vector<std::string>{"CHECK YOUR INTERNET"});
  Run(3);
  EXPECT_EQ(rewards, 0);
}

// A rewarded advert that fails to show says so, as one not yet loaded does
// (another is loading at once): the tap on a try or x2 button gets an answer.
TEST_F(SimulatedAdsSdkTest, ARewardedAdvertThatFailsToShowSaysAnotherIsLoading) {
  // In this mode the advert loads and reports ready; it is the showing that fails.
  Start(SimulatedAdsMode::Failing);
  ASSERT_TRUE(RunUntil([] { return AdsUtility::IsRewardedAdsReady(); }, 2));
  int rewards = 0;
  AdsUtility::ShowRewardedAds("try_woodlaser", [&] { ++rewards; });
  Run(1);
  EXPECT_EQ(notices, std::vector<std::string>{"LOADING REWARDED VIDEO"});
  // Longer than a whole 5 s countdown, so a reward paid despite the failure would show up.
  Run(6);
  EXPECT_EQ(rewards, 0);
}

TEST_F(SimulatedAdsSdkTest, FailingAndEmptyNetworksStillRunTheContinuationOnce) {
  for (const auto mode : {SimulatedAdsMode::Failing, SimulatedAdsMode::None}) {
    SCOPED_TRACE(SimulatedAdsSdk::ModeName(mode));
    // Starts each mode as a new run, in the order the fixture uses: scene destroyed, process state
    // reset, store installed again, new scene built.
    scene.reset();
    ProcessState::Reset();
    StoredSettings::SetCurrent(&store);
    scene = std::make_unique<Scene>(clock);
    auto& sim = Start(mode);
    Run(11);
    int runs = 0;
    AdsUtility::ShowInterstitialAds("woodlaser_cut_done", [&] { ++runs; });
    Run(2);
    // The game waits on this continuation, so it must run even when no advert appears, and must
    // not run twice.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(sim.IsShowingFullscreen());
  }
}

TEST_F(SimulatedAdsSdkTest, AdaptiveBannerShowsAtTheBottom) {
  auto& sim = Start(SimulatedAdsMode::Normal);
  ASSERT_TRUE(RunUntil([&] { return sim.IsBannerVisible(BannerSlot::Adaptive); }, 3));
  // The collapsible banner stays hidden, as nothing has asked for it to be shown.
  EXPECT_FALSE(sim.IsBannerVisible(BannerSlot::Collapsible));
  AdsUtility::SetBannerVisibility(false);
  EXPECT_FALSE(sim.IsBannerVisible(BannerSlot::Adaptive));
  EXPECT_EQ(AdsUtility::Dump()["screen"]["bannerAdaptive"], false);
}

TEST(SimulatedAdsMode, ParsesTheCommandLineNames) {
  // Each name must survive the trip through ParseMode and ModeName; matching is case-sensitive, so
  // "Normal" gives no mode.
  for (const char* name : {"normal", "none", "offline", "failing"})
    EXPECT_STREQ(SimulatedAdsSdk::ModeName(*SimulatedAdsSdk::ParseMode(name)), name);
  EXPECT_FALSE(SimulatedAdsSdk::ParseMode("Normal"));
}

}  // namespace
}  // namespace ws::test
