/*
 * Checks how banners are loaded, shown, retried and reported, by raising SDK notices by hand and
 * reading back what the fake SDK recorded. A test boots the adverts, calls a listener such as
 * sdk.banner.onLoaded, and runs a frame before it looks at the result. Waits are simulated by
 * stepping frames, so delays of seconds can be checked closely. The last test needs no scene and
 * covers reading the advert settings from JSON.
 */
#include "services/DirectAdsManager.h"

#include <gtest/gtest.h>

#include "AdsTestFixture.h"

namespace ws::test {
namespace {

using DirectAdsManagerTest = AdsFixture;

TEST_F(DirectAdsManagerTest, NetworkReadyLoadsTheAdaptiveBannerThenTheCollapsibleAfterFiveSeconds) {
  std::vector<float> heights;
  AdsEventManager::OnBannerResized.Add([&](float h) { heights.push_back(h); });
  Boot();
  EXPECT_EQ(sdk.bannerInitializeCalls, 1) << "started by the mediation manager's completion";
  sdk.banner.onInitialized();
  Frame();
  // Taken after the frame that handles the notice. The 6 s limit below only bounds the wait; the
  // delay itself is checked to within 0.05 s, three frames of 1/60 s.
  const double readyAt = Now();
  EXPECT_EQ(sdk.created[BannerSlot::Adaptive], std::vector<std::string>{"sim-banner-adaptive"});
  EXPECT_EQ(heights, std::vector<float>{84});
  ASSERT_TRUE(RunUntil([&] { return !sdk.bannerLoadTimes[BannerSlot::Collapsible].empty(); }, 6));
  EXPECT_NEAR(sdk.bannerLoadTimes[BannerSlot::Collapsible][0] - readyAt, 5.0, 0.05);
  const auto& extras = sdk.lastExtras[BannerSlot::Collapsible];
  EXPECT_EQ(extras.at("collapsible"), "bottom");
  // The request id is the clock in milliseconds; 20 ms of slack covers one frame of about 16.7 ms.
  EXPECT_NEAR(std::stod(extras.at("collapsible_request_id")), Now() * 1000.0, 20.0);
  EXPECT_FALSE(sdk.shown[BannerSlot::Collapsible]);

  sdk.banner.onLoaded(BannerSlot::Adaptive);
  Frame();
  EXPECT_TRUE(sdk.shown[BannerSlot::Adaptive]);
  AdsUtility::SetBannerVisibility(false);
  EXPECT_FALSE(sdk.shown[BannerSlot::Adaptive]);
  // Hiding has to outlast a reload: the same loaded notice that showed the banner above must not
  // show it now.
  direct().LoadAdaptiveBanner();
  sdk.banner.onLoaded(BannerSlot::Adaptive);
  Frame();
  EXPECT_FALSE(sdk.shown[BannerSlot::Adaptive]) << "a reload keeps it hidden";
  bool ready = false;
  EXPECT_EQ(AdsUtility::GetBannerHeightInPixels(ready), 84);
  EXPECT_TRUE(ready);
}

TEST_F(DirectAdsManagerTest, FailedLoadsWalkTheIdChainThenBackOff) {
  // Ids are tried from last to first. A step inside the chain waits 1 s, while each wrap back to
  // "c" waits longer: 2 s the first time, 4 s the second.
  settings.adaptiveBannerAdUnitIds = {"a", "b", "c"};
  Boot(/*bannerNetwork=*/true);
  std::vector<std::pair<std::string, long>> tries;  // id, seconds since the failure
  for (int i = 0; i < 7; ++i) {
    sdk.banner.onLoadFailed(BannerSlot::Adaptive, 3);
    Frame();
    const double failedAt = Now();
    // Counted before waiting, so that the wait ends at the next creation and back() is the id of
    // that retry.
    const size_t before = sdk.created[BannerSlot::Adaptive].size();
    ASSERT_TRUE(RunUntil([&] { return sdk.created[BannerSlot::Adaptive].size() > before; }, 10));
    tries.emplace_back(sdk.created[BannerSlot::Adaptive].back(), std::lround(Now() - failedAt));
  }
  EXPECT_EQ(sdk.created[BannerSlot::Adaptive].front(), "c");
  EXPECT_EQ(tries, (std::vector<std::pair<std::string, long>>{
                       {"b", 1}, {"a", 1}, {"c", 2}, {"b", 1}, {"a", 1}, {"c", 4}, {"b", 1}}));
  sdk.banner.onLoaded(BannerSlot::Adaptive);
  Frame();
  // The last retry was "b"; a success puts the chain back on its last id, index 2 of three, and
  // clears the retry count.
  EXPECT_EQ(direct().adaptiveBannerIds.index, 2);
  EXPECT_EQ(direct().adaptiveBannerRetryAttemp, 0);
}

TEST_F(DirectAdsManagerTest, CollapsibleBannerShowsAtMostOncePerInterval) {
  RemoteConfigController::collapsibleBannerAd_Interval = 15;
  Boot(/*bannerNetwork=*/true);
  // Passes the five-second delay, so the collapsible banner has been requested before its loaded
  // notice is raised.
  Run(5.2);
  sdk.banner.onLoaded(BannerSlot::Collapsible);
  Frame();
  const size_t adaptiveLoads = sdk.created[BannerSlot::Adaptive].size();
  const size_t collapsibleLoads = sdk.created[BannerSlot::Collapsible].size();
  AdsUtility::ShowCollapsibleBanner();
  EXPECT_TRUE(sdk.shown[BannerSlot::Collapsible]);
  EXPECT_EQ(sdk.created[BannerSlot::Adaptive].size(), adaptiveLoads + 1) << "the adaptive banner reloads";
  Run(2.9);
  EXPECT_TRUE(sdk.shown[BannerSlot::Collapsible]);
  Run(0.2);
  EXPECT_FALSE(sdk.exists[BannerSlot::Collapsible] && sdk.shown[BannerSlot::Collapsible]) << "taken away after 3 s";
  EXPECT_EQ(sdk.created[BannerSlot::Collapsible].size(), collapsibleLoads + 1);
  sdk.banner.onLoaded(BannerSlot::Collapsible);
  // 2.9 + 0.2 + 7 gives 10.1 s since the show, inside the 15 s interval, so the request is refused
  // although a banner is loaded. The 5.2 s after it make 15.3 s and the next request succeeds.
  Run(7);  // 10 s after showing
  AdsUtility::ShowCollapsibleBanner();
  EXPECT_FALSE(sdk.shown[BannerSlot::Collapsible]);
  Run(5.2);
  AdsUtility::ShowCollapsibleBanner();
  EXPECT_TRUE(sdk.shown[BannerSlot::Collapsible]);
}

TEST_F(DirectAdsManagerTest, PaidBannersReportValueInUnitsOfTheCurrency) {
  Boot(/*bannerNetwork=*/true);
  // Drops what the start-up sent, so the exact list of names below holds only the events of this
  // payment.
  sent->events.clear();
  sdk.banner.onPaid(BannerSlot::Collapsible, 1500000, "EUR", "NetB");
  Frame();
  ASSERT_EQ(sent->Names(), (std::vector<std::string>{"ad_paid", "ad_impr"}));
  const auto& paid = sent->events[0].params;
  EXPECT_EQ(std::get<std::string>(paid[0].value), "bottom_collapsible");
  EXPECT_EQ(std::get<std::string>(paid[1].value), "banner_ad_unit");
  EXPECT_EQ(std::get<std::string>(paid[2].value), "banner");
  EXPECT_EQ(std::get<std::string>(paid[3].value), "NetB");
  EXPECT_EQ(std::get<std::string>(paid[4].value), "EUR");
  // The notice carries millionths of the currency: 1500000 / 1000000 = 1.5.
  EXPECT_DOUBLE_EQ(std::get<double>(paid[5].value), 1.5);
  EXPECT_DOUBLE_EQ(std::get<double>(sent->events[1].params[3].value), 1.5);
}

// A value of the wrong type or an empty id list falls back to the default for that field alone,
// while a root that is not an object yields no settings at all.
TEST(AdsSettingsTest, ReadsKnownFieldsAndKeepsDefaultsForBadOnes) {
  const auto s = AdsSettings::FromJson(
      R"({"sdkKey": "k", "rewardedAdUnitId": 5, "adaptiveBannerAdUnitIds": ["x", "y"], "collapsibleBannerAdUnitIds": []})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->sdkKey, "k");
  EXPECT_EQ(s->rewardedAdUnitId, AdsSettings{}.rewardedAdUnitId);
  EXPECT_EQ(s->adaptiveBannerAdUnitIds, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(s->collapsibleBannerAdUnitIds, AdsSettings{}.collapsibleBannerAdUnitIds);
  EXPECT_FALSE(AdsSettings::FromJson("[1]"));
  EXPECT_EQ(AdsSettings::LoadOrDefault("/nonexistent/ads.json").sdkKey, AdsSettings{}.sdkKey);
}

}  // namespace
}  // namespace ws::test
