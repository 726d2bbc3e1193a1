/*
 * Plays both sides of the advert system: a test calls AdsUtility as the game would, then has the
 * fake SDK report loads, failures, rewards and closes. Such a report is handled in a later frame,
 * so a Frame or Run has to come between it and the checks that depend on it. Results are read from
 * the SDK's load and show counts, the mediated manager's flags and the callbacks that ran.
 */
#include "services/AdsUtility.h"

#include <gtest/gtest.h>

#include "AdsTestFixture.h"
#include "progress/UserData.h"
#include "services/AdsRetry.h"
#include "services/Notice.h"

namespace ws::test {
namespace {

using AdsUtilityTest = AdsFixture;

// Two timers run side by side: the first load goes out about 1 s after initialisation, but shows
// are refused for 10 s. The request at about 6 s therefore skips the loaded advert and runs its
// closed callback at once, so the game is not left waiting.
TEST_F(AdsUtilityTest, StartHoldsInterstitialsTenSecondsAndRequestsTheFirstAfterOne) {
  Boot();
  const double initAt = Now();
  EXPECT_TRUE(mediated().isInitialized);
  EXPECT_EQ(sdk.initializeCalls, 1);
  EXPECT_EQ(sdk.Loads(AdFormat::AppOpen), 1);
  EXPECT_EQ(sdk.Loads(AdFormat::Rewarded), 1);
  EXPECT_EQ(mediated().rewardedAdsRequestState, RewardedAdsRequestState::Requested);
  EXPECT_EQ(sdk.Loads(AdFormat::Interstitial), 0);
  ASSERT_TRUE(RunUntil([&] { return sdk.Loads(AdFormat::Interstitial) == 1; }, 2));
  EXPECT_NEAR(sdk.loadTimes[AdFormat::Interstitial][0] - initAt, 1.0, 0.05);
  sdk.Loaded(AdFormat::Interstitial);
  Run(5);
  int closed = 0;
  AdsUtility::ShowInterstitialAds("select_chisel", [&] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(sdk.Shows(AdFormat::Interstitial), 0) << "within the first 10 s";
  Run(10.1 - Now());
  AdsUtility::ShowInterstitialAds("select_chisel", [&] { ++closed; });
  EXPECT_EQ(sdk.Shows(AdFormat::Interstitial), 1);
  EXPECT_EQ(AdsPosition::positionInterstitial, "select_chisel");
}

enum class InterPath { NoManager, TooSoon, NotLoaded, ShowFails, Closes };

class ContinuationOnce : public AdsFixture, public ::testing::WithParamInterface<InterPath> {};

// The continuation carries the game on, so losing it would stall play and a second run would
// repeat a step. With no advert on screen it runs inside the call; otherwise it waits for the
// failed or closed notice. The too-soon callback runs in addition to it, not in its place.
TEST_P(ContinuationOnce, RunsExactlyOnce) {
  const InterPath path = GetParam();
  int closedEvents = 0;
  AdsEventManager::OnInterstitialAdClosed.Add([&] { ++closedEvents; });
  if (path == InterPath::TooSoon) Boot();
  if (path == InterPath::NotLoaded) {
    Boot();
    Run(10.5);
  }
  if (path == InterPath::ShowFails || path == InterPath::Closes) BootPastHold();
  int runs = 0, tooSoon = 0;
  AdsUtility::ShowInterstitialAds("woodcarve_cut_done", [&] { ++runs; }, [&] { ++tooSoon; });
  const bool shown = path == InterPath::ShowFails || path == InterPath::Closes;
  EXPECT_EQ(runs, shown ? 0 : 1);
  // Sent twice, because a repeated notice must not run the continuation again.
  if (path == InterPath::ShowFails) {
    sdk.DisplayFailed(AdFormat::Interstitial);
    sdk.DisplayFailed(AdFormat::Interstitial);
  }
  if (path == InterPath::Closes) {
    sdk.Hidden(AdFormat::Interstitial);
    sdk.DisplayFailed(AdFormat::Interstitial);  // a late, contradicting notice
  }
  if (shown) {
    EXPECT_EQ(runs, 0) << "notices wait for the main thread";
  }
  Run(1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(tooSoon, path == InterPath::TooSoon ? 1 : 0);
  EXPECT_EQ(closedEvents, path == InterPath::Closes ? 1 : 0);
  if (shown) {
    EXPECT_FALSE(mediated().doneAdsInterval);
    EXPECT_GE(sdk.Loads(AdFormat::Interstitial), 2) << "the next one loads";
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, ContinuationOnce,
                         ::testing::Values(InterPath::NoManager, InterPath::TooSoon, InterPath::NotLoaded,
                                           InterPath::ShowFails, InterPath::Closes));

// Closing the first advert starts a new hold, and the request 5 s later falls inside it. That
// request runs its continuation at once and puts up the banner, while the interstitial count stays
// at 1.
TEST_F(AdsUtilityTest, SecondRequestFiveSecondsLaterShowsTheCollapsibleBannerInstead) {
  Boot(/*bannerNetwork=*/true);
  Run(10.2);
  sdk.banner.onLoaded(BannerSlot::Collapsible);
  sdk.Loaded(AdFormat::Interstitial);
  Frame();
  int runs = 0;
  AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval("woodturning_cut_done", [&] { ++runs; });
  sdk.Hidden(AdFormat::Interstitial);
  Frame();
  EXPECT_EQ(runs, 1);
  // With another interstitial ready, the hold is the only reason left not to show it.
  sdk.Loaded(AdFormat::Interstitial);
  Run(5);
  AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval("woodturning_cut_reset", [&] { ++runs; });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(sdk.Shows(AdFormat::Interstitial), 1);
  EXPECT_TRUE(sdk.shown[BannerSlot::Collapsible]);
}

// The hold depends on which advert closed: 25 s after an interstitial, 20 s after a rewarded one.
// Both are probed just before and just after the end, for instance blocked at 24.8 s and free at
// 25.1 s.
TEST_F(AdsUtilityTest, IntervalsAfterAClosedAdvert) {
  struct Case {
    AdFormat closed;
    double blockedAt, allowedAt;
  };
  RemoteConfigController::interstitialAd_Interval = 25;
  RemoteConfigController::interstitialAdRewarded_Interval = 20;
  for (const Case c : {Case{AdFormat::Interstitial, 24.8, 25.1}, Case{AdFormat::Rewarded, 19.8, 20.1}}) {
    SCOPED_TRACE(AdFormatName(c.closed));
    Boot();
    Run(11);
    sdk.Loaded(c.closed);
    Frame();
    if (c.closed == AdFormat::Interstitial)
      AdsUtility::ShowInterstitialAds("close_shop", [] {});
    else
      AdsUtility::ShowRewardedAds("claimx3", [] {});
    ASSERT_EQ(sdk.Shows(c.closed), 1);
    sdk.Hidden(c.closed);
    Frame();
    const double closedAt = Now();
    sdk.Loaded(AdFormat::Interstitial);
    // Both waits subtract the time already run since closedAt, so the second one adds only the
    // remaining 0.3 s.
    Run(c.blockedAt - (Now() - closedAt));
    EXPECT_FALSE(mediated().doneAdsInterval);
    Run(c.allowedAt - (Now() - closedAt));
    EXPECT_TRUE(mediated().doneAdsInterval);
    AdsUtility::ShowInterstitialAds("close_shop", [] {});
    EXPECT_EQ(sdk.Shows(AdFormat::Interstitial), c.closed == AdFormat::Interstitial ? 2 : 1);
    // Next case: a fresh run.
    scene.reset();
    ProcessState::Reset();
    StoredSettings::SetCurrent(&store);
    scene = std::make_unique<Scene>(clock);
    // The assignment also wipes the clock pointer set by the fixture, so it has to be set again
    // before the next Boot.
    sdk = FakeAdsSdk{};
    sdk.clock = &clock;
  }
}

// The interstitial hold ends 25 s after closedAt. The rewarded advert closes about 1 s in, so its
// 20 s end at about 21 s. If the later hold replaced the earlier one, interstitials would already
// be free at 21.5 s.
TEST_F(AdsUtilityTest, ALaterShorterHoldDoesNotCutAnEarlierLongerOneShort) {
  BootPastHold();
  AdsUtility::ShowInterstitialAds("close_shop", [] {});
  sdk.Hidden(AdFormat::Interstitial);
  Frame();
  const double closedAt = Now();
  sdk.Loaded(AdFormat::Rewarded);
  Run(1);
  AdsUtility::ShowRewardedAds("claimx3", [] {});
  sdk.Hidden(AdFormat::Rewarded);
  Run(21.5 - (Now() - closedAt));  // the rewarded hold (20 s) is over, the interstitial one (25 s) is not
  EXPECT_FALSE(mediated().doneAdsInterval);
  Run(25.2 - (Now() - closedAt));
  EXPECT_TRUE(mediated().doneAdsInterval);
}

// The argument counts the failures before this one: 0 gives 2 s, 1 gives 4 s and 6 gives 128 s,
// where the delay stays. The call with 1000 checks that the cap holds where plain doubling would
// overflow.
TEST(AdsRetry, BackOffDoublesFromTwoToAHundredAndTwentyEight) {
  const float expected[] = {2, 4, 8, 16, 32, 64, 128, 128, 128};
  for (int n = 0; n < 9; ++n) EXPECT_EQ(AdsRetryDelaySeconds(n), expected[n]) << n;
  EXPECT_EQ(AdsRetryDelaySeconds(1000), 128);
}

TEST_F(AdsUtilityTest, FailedLoadsRetryWithTheBackOffAndASuccessResetsIt) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return sdk.Loads(AdFormat::Interstitial) == 1; }, 2));
  std::vector<double> waits;
  // Reports a failed load and returns the seconds until the next request for that format. The
  // limit of 130 s lies just above the longest delay of 128 s, and rounding removes the fraction
  // added by whole frames.
  auto failAndMeasure = [&](AdFormat f) {
    const int before = sdk.Loads(f);
    sdk.LoadFailed(f);
    Frame();
    const double failedAt = Now();
    EXPECT_TRUE(RunUntil([&] { return sdk.Loads(f) > before; }, 130));
    return std::round(sdk.loadTimes[f].back() - failedAt);
  };
  for (int i = 0; i < 8; ++i) waits.push_back(failAndMeasure(AdFormat::Interstitial));
  EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 64, 128, 128}));
  sdk.Loaded(AdFormat::Interstitial);
  Frame();
  EXPECT_EQ(mediated().interstitialRetryAttempt, 0);
  EXPECT_EQ(failAndMeasure(AdFormat::Interstitial), 2);

  // Rewarded: the same sequence, reset by a load.
  EXPECT_EQ(failAndMeasure(AdFormat::Rewarded), 2);
  EXPECT_EQ(mediated().rewardedAdsRequestState, RewardedAdsRequestState::Requested);
  EXPECT_EQ(failAndMeasure(AdFormat::Rewarded), 4);
  // App-open: a success never sets its count back.
  EXPECT_EQ(failAndMeasure(AdFormat::AppOpen), 2);
  sdk.Loaded(AdFormat::AppOpen);
  Frame();
  // The earlier failure still counts after the load, so this wait is 4 s, where an interstitial
  // would be back at 2 s.
  EXPECT_EQ(failAndMeasure(AdFormat::AppOpen), 4);
}

class RewardedTest : public AdsFixture {
 protected:
  RewardedTest() {
    Notice::SetSink([this](const std::string& t) { notices.push_back(t); });
    AdsUtility::ShowRewardedNotices();
  }
  // The sink captures this, so it is removed before the notices vector is destroyed; a later
  // notice would write into a dead fixture.
  ~RewardedTest() override {
    AdsUtility::HideRewardedNotices();
    Notice::SetSink(nullptr);
  }
  std::vector<std::string> notices;
  int rewards = 0;
};

// The failed load matters: with the state at Failed and a network, the request would start a load
// at once. The position is recorded even though no advert follows.
TEST_F(RewardedTest, OfflineShowsCheckYourInternetAndGrantsNothing) {
  Boot();
  sdk.LoadFailed(AdFormat::Rewarded);
  Frame();
  sdk.online = false;
  const int loads = sdk.Loads(AdFormat::Rewarded);
  AdsUtility::ShowRewardedAds("unlock_chisel", [&] { ++rewards; });
  EXPECT_EQ(AdsPosition::positionRewarded, "unlock_chisel");
  EXPECT_EQ(notices, std::vector<std::string>{"CHECK YOUR INTERNET"});
  EXPECT_EQ(sdk.Loads(AdFormat::Rewarded), loads) << "no load started";
  Run(5);
  EXPECT_EQ(rewards, 0);
}

// The start has already requested an advert, so the first call only shows the notice. After a
// failure the manager waits out a 2 s retry delay; a call in that time cancels the wait and loads
// immediately.
TEST_F(RewardedTest, NothingLoadedShowsLoadingAndLoadsUnlessAlreadyRequested) {
  Boot();
  ASSERT_EQ(mediated().rewardedAdsRequestState, RewardedAdsRequestState::Requested);
  AdsUtility::ShowRewardedAds("retry", [&] { ++rewards; });
  EXPECT_EQ(notices, std::vector<std::string>{"LOADING REWARDED VIDEO"});
  EXPECT_EQ(sdk.Loads(AdFormat::Rewarded), 1) << "already requested";

  sdk.LoadFailed(AdFormat::Rewarded);
  Frame();
  EXPECT_EQ(mediated().rewardedAdsRequestState, RewardedAdsRequestState::Failed);
  EXPECT_NE(mediated().loadRewardedAdsDelayRoutine, 0);
  AdsUtility::ShowRewardedAds("retry", [&] { ++rewards; });
  EXPECT_EQ(sdk.Loads(AdFormat::Rewarded), 2) << "loads at once";
  EXPECT_EQ(mediated().loadRewardedAdsDelayRoutine, 0);
  // This runs well past the 2 s delay, so a timer left running would show up as a third load.
  Run(5);
  EXPECT_EQ(sdk.Loads(AdFormat::Rewarded), 2) << "the delayed reload was cancelled";
  EXPECT_EQ(rewards, 0);
}

// The grant comes 0.25 s after the reward notice is handled, whether the advert closes before that
// moment (0.1 s) or after it (1 s). The checks at 0.2 s and 0.3 s bracket the delay.
TEST_F(RewardedTest, RewardRunsOnceAQuarterSecondAfterTheRewardNotice) {
  for (const double closeAfter : {0.1, 1.0}) {
    SCOPED_TRACE(closeAfter);
    // The manager lives on from the first pass, and a second start would be refused.
    if (!MediatedAdsManager::Existing()) Boot();
    std::vector<bool> states;
    const auto id = AdsEventManager::OnRewardedAdStateChanged.Add([&](bool s) { states.push_back(s); });
    rewards = 0;
    sdk.Loaded(AdFormat::Rewarded);
    Frame();
    AdsUtility::ShowRewardedAds("next_day", [&] { ++rewards; });
    sdk.Reward();
    Frame();
    const double grantedAt = Now();
    sdk.Reward();  // a repeated notice grants nothing more
    if (closeAfter < 0.25) {
      Run(closeAfter);
      sdk.Hidden(AdFormat::Rewarded);
    }
    Run(0.2 - (Now() - grantedAt));
    EXPECT_EQ(rewards, 0);
    Run(0.3 - (Now() - grantedAt));
    EXPECT_EQ(rewards, 1);
    if (closeAfter >= 0.25) {
      Run(closeAfter - (Now() - grantedAt));
      sdk.Hidden(AdFormat::Rewarded);
    }
    Run(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(mediated().rewardedAdsRequestState, RewardedAdsRequestState::Requested) << "next one loading";
    // The listener writes to states, which ends with this pass, so it must not stay registered.
    AdsEventManager::OnRewardedAdStateChanged.Remove(id);
  }
}

// A failed show skips the retry delay: the replacement load goes out in the frame that handles the
// notice.
TEST_F(RewardedTest, FailedShowGrantsNothingAndReloadsAtOnce) {
  Boot();
  sdk.Loaded(AdFormat::Rewarded);
  Frame();
  AdsUtility::ShowRewardedAds("3more_chest", [&] { ++rewards; });
  const int loads = sdk.Loads(AdFormat::Rewarded);
  sdk.DisplayFailed(AdFormat::Rewarded);
  Frame();
  EXPECT_EQ(sdk.Loads(AdFormat::Rewarded), loads + 1);
  sdk.Reward();  // a stray reward notice for nothing on screen
  Run(1);
  EXPECT_EQ(rewards, 0);
}

// An app-open advert is blocked while another advert is up and for 5 s after one closes, its own
// kind included. The app returns from pause 3 s and again 6 s after the interstitial closed, and
// only the second return shows the advert.
TEST_F(AdsUtilityTest, AppOpenWaitsFiveSecondsAfterAnotherAdvertClosed) {
  BootPastHold();
  sdk.Loaded(AdFormat::AppOpen);
  AdsUtility::ShowInterstitialAds("select_color", [] {});
  sdk.Revenue(AdFormat::Interstitial, 0.01);
  Frame();
  EXPECT_EQ(mediated().blockAppOpenAd, 1);
  EXPECT_FALSE(AdsUtility::ShowAppOpenAds()) << "blocked while the interstitial is up";
  sdk.Hidden(AdFormat::Interstitial);
  Frame();
  int readyToShow = 0, closed = 0;
  AdsEventManager::OnAppOpenAdReadyToShow.Add([&] { ++readyToShow; });
  AdsEventManager::OnAppOpenAdClosed.Add([&] { ++closed; });
  Run(3);
  scene->SendApplicationPause(true);
  EXPECT_EQ(AdsPosition::positionAppOpen, "app_paused");
  scene->SendApplicationPause(false);
  EXPECT_EQ(sdk.Shows(AdFormat::AppOpen), 0);
  Run(3);
  scene->SendApplicationPause(false);
  EXPECT_EQ(sdk.Shows(AdFormat::AppOpen), 1);
  EXPECT_EQ(readyToShow, 1);
  sdk.Displayed(AdFormat::AppOpen);
  Frame();
  EXPECT_TRUE(mediated().isShowingAppOpenAds);
  const int loads = sdk.Loads(AdFormat::AppOpen);
  sdk.Hidden(AdFormat::AppOpen);
  Frame();
  EXPECT_FALSE(mediated().isShowingAppOpenAds);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(sdk.Loads(AdFormat::AppOpen), loads + 1);
  sdk.Loaded(AdFormat::AppOpen);
  Run(4.8);
  EXPECT_FALSE(AdsUtility::ShowAppOpenAds()) << "5 s after an app-open closed";
  Run(0.4);
  EXPECT_TRUE(AdsUtility::ShowAppOpenAds());
}

// The limit itself counts as expired: at 7199 s the advert is shown, at 7200 s the call returns
// false and starts a replacement load.
TEST_F(AdsUtilityTest, AppOpenLoadedTwoHoursAgoIsNotShownAndIsReplaced) {
  for (const auto& [age, shows] : {std::pair{7199.0, true}, std::pair{7200.0, false}}) {
    SCOPED_TRACE(age);
    if (!MediatedAdsManager::Existing()) Boot();
    sdk.Loaded(AdFormat::AppOpen);
    Frame();
    const int loads = sdk.Loads(AdFormat::AppOpen);
    clock.SetNow(clock.Now().AddSeconds(age));
    EXPECT_EQ(AdsUtility::ShowAppOpenAds(), shows);
    EXPECT_EQ(sdk.Loads(AdFormat::AppOpen), shows ? loads : loads + 1);
    if (shows) {
      sdk.Hidden(AdFormat::AppOpen);
      // Clears the 5 s wait after a close, so that in the second pass only the age can refuse the
      // advert.
      Run(6);
    }
  }
}

// The two hours are counted in UTC: the local clock jumping an hour changes nothing.
TEST_F(AdsUtilityTest, AppOpenExpiryIgnoresALocalClockChange) {
  // With a UTC age of 5400 s the local clock has moved 9000 s, past the limit of 7200 s, yet the
  // advert is shown. At 7300 s it has expired by either count.
  for (const auto& [utcAge, shows] : {std::pair{5400.0, true}, std::pair{7300.0, false}}) {
    SCOPED_TRACE(utcAge);
    if (!MediatedAdsManager::Existing()) Boot();
    clock.SetUtcOffset(0);
    sdk.Loaded(AdFormat::AppOpen);
    Frame();
    // Summer time begins: local time leaps an hour ahead of the same UTC moment.
    clock.SetUtcOffset(3600);
    // The extra 3600 s is the leap itself: SetUtcOffset leaves Now() as it is, so local time is
    // moved by hand to make the UTC age come out at utcAge.
    clock.SetNow(clock.Now().AddSeconds(3600 + utcAge));
    EXPECT_EQ(AdsUtility::ShowAppOpenAds(), shows);
    if (shows) {
      sdk.Hidden(AdFormat::AppOpen);
      Run(6);
    }
  }
}

// An interstitial or rewarded notice yields ad_paid, ad_impr and an event named after kind and
// position, such as inter_select_chisel; an app-open notice yields only the first two. That makes
// 3 + 3 + 2 = 8 events. The counts go to UserData::current, which must exist before the first
// impression.
TEST_F(AdsUtilityTest, RevenueIsReportedAndImpressionsCounted) {
  UserData::current = std::make_unique<UserData>();
  AdsEventManager::OnInterstitialAdRecordImpression.Add([] { AdsUtility::CountInterstitialImpression(); });
  AdsEventManager::OnRewardedAdRecordImpression.Add([] { AdsUtility::CountRewardedImpression(); });
  BootPastHold();
  sent->events.clear();
  AdsUtility::ShowInterstitialAds("select_chisel", [] {});
  sdk.Revenue(AdFormat::Interstitial, 0.015);
  Frame();
  AdsPosition::positionRewarded = "claimx3";
  sdk.Revenue(AdFormat::Rewarded, 0.03);
  AdsPosition::positionAppOpen = "app_open";
  sdk.Revenue(AdFormat::AppOpen, 0.004);
  Frame();
  EXPECT_EQ(sent->Names(), (std::vector<std::string>{"ad_paid", "ad_impr", "inter_select_chisel", "ad_paid",
                                                     "ad_impr", "reward_claimx3", "ad_paid", "ad_impr"}));
  const auto& paid = sent->events[0].params;
  EXPECT_EQ(std::get<std::string>(paid[0].value), "select_chisel");
  EXPECT_EQ(std::get<std::string>(paid[1].value), "unit-7");
  EXPECT_EQ(std::get<std::string>(paid[2].value), "interstitial");
  EXPECT_EQ(std::get<std::string>(paid[3].value), "NetX");
  EXPECT_EQ(std::get<std::string>(paid[4].value), "usd");
  EXPECT_DOUBLE_EQ(std::get<double>(paid[5].value), 0.015);
  EXPECT_EQ(std::get<std::string>(sent->events[7].params[1].value), "app_open");
  EXPECT_EQ(UserData::current->interstitalImpression, 1);
  EXPECT_EQ(UserData::current->rewardedImpression, 1);
  EXPECT_EQ(sent->properties, (std::vector<std::pair<std::string, std::string>>{{"interstital_ad", "1"},
                                                                                {"rewarded_ad", "1"}}));
  // The interstitial and the rewarded impression add one each.
  EXPECT_EQ(mediated().blockAppOpenAd, 2) << "app-open impressions do not block";
  UserData::current.reset();
}

TEST_F(AdsUtilityTest, SecondStartLogsAnErrorEventAndDoesNothing) {
  Boot();
  sent->events.clear();
  mediated().StartManager([] {});
  EXPECT_EQ(sdk.initializeCalls, 1);
  EXPECT_EQ(sent->Names(), std::vector<std::string>{"error_ads_sdk_already_started"});
}

// The flag in the answer means error: success arrives as false with a fixed text, a failure as
// true with the error name.
TEST_F(AdsUtilityTest, ConsentDialogReportsSuccessOrTheErrorName) {
  Boot();
  std::vector<std::pair<bool, std::string>> results;
  for (const std::optional<std::string>& error : {std::optional<std::string>{}, std::optional<std::string>{"FlowNotRequired"}}) {
    AdsUtility::LoadAndShowCMPFlow([&](bool e, std::string m) { results.emplace_back(e, m); });
    sdk.consentDone(error);
    EXPECT_EQ(results.size(), error ? 1u : 0u) << "answers wait for the main thread";
    Frame();
  }
  EXPECT_EQ(results, (std::vector<std::pair<bool, std::string>>{{false, "The CMP alert was shown successfully."},
                                                                {true, "FlowNotRequired"}}));
}

// The interstitial is still on screen here, so interstitialShown counts shows that started, not
// adverts that closed.
TEST_F(AdsUtilityTest, DumpReportsCountersAndPositions) {
  BootPastHold();
  AdsUtility::ShowInterstitialAds("close_dailybonus", [] {});
  const auto j = AdsUtility::Dump();
  EXPECT_EQ(j["positions"]["interstitial"], "close_dailybonus");
  EXPECT_EQ(j["mediated"]["interstitialShown"], 1);
  EXPECT_EQ(j["mediated"]["isInitialized"], true);
  EXPECT_TRUE(j["screen"].is_null()) << "the fake SDK cannot tell";
}

}  // namespace
}  // namespace ws::test
