/*
 * Creates the remote configuration, advert and analytics objects in the scene and joins them
 * together. Begin makes the remote configuration object first, but its Initialize call waits until
 * analytics reports ready. That signal reaches OnAnalyticsReady either directly from Begin or
 * later through a callback, and a flag lets its work run once. OnDestroy empties the advert events
 * that Begin subscribed to.
 */
#include "content/GameServices.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/StoredSettings.h"
#include "progress/UserData.h"
#include "services/AdsEventManager.h"
#include "services/AdsSettings.h"
#include "services/AdsUtility.h"
#include "services/AnalyticsController.h"
#include "services/JsonlAnalyticsBackend.h"
#include "services/LocalRemoteConfigBackend.h"
#include "services/RemoteConfigController.h"
#include "services/SimulatedAdsSdk.h"

namespace ws {

std::string GameServices::DeviceId() {
  constexpr const char* kKey = "device_id";
  StoredSettings& s = StoredSettings::Current();
  std::string id = s.GetString(kKey);
  if (id.empty()) {
    // Drawn one at a time, last part first: a call's arguments go in the
    // order the compiler likes, and a seed must give the same id in every build.
    uint32_t parts[4];
    for (int i = 3; i >= 0; --i) parts[i] = Random::Next();
    id = fmt::format("{:08x}{:08x}{:08x}{:08x}", parts[0], parts[1], parts[2], parts[3]);
    // Stored at once, so the next call and the next launch take the branch that skips the drawing.
    s.SetString(kKey, id);
  }
  return id;
}

void GameServices::Begin(const GameServicesConfig& c) {
  config = c;
  Scene& s = scene();
  Clock& clock = s.clock();

  // Made before analytics, because analytics may be ready as soon as it is added, and
  // OnAnalyticsReady then looks this controller up.
  auto& remote = s.CreateObject("RemoteConfigController")
                     .AddComponent<RemoteConfigController>(
                         std::make_unique<LocalRemoteConfigBackend>(config.remoteConfigPath, clock));
  (void)remote;

  // Adverts: the simulated network stands in for the real SDKs.
  SimulatedAdsSettings adsSim;
  // A mode name that does not parse falls back to Normal.
  adsSim.mode = SimulatedAdsSdk::ParseMode(config.adsMode).value_or(SimulatedAdsMode::Normal);
  auto& sdk = s.CreateObject("SimulatedAdsSdk").AddComponent<SimulatedAdsSdk>(adsSim);
  AdsUtility::StartAds(&sdk, AdsSettings::LoadOrDefault(config.dataDir + "/ads_settings.json"));

  auto& analytics = s.CreateObject("AnalyticsController")
                        .AddComponent<AnalyticsController>(std::make_unique<JsonlAnalyticsBackend>(
                            config.dataDir, clock, !config.analyticsUnavailable));
  // The callback may fire after this component has gone, so it holds a handle and tests it, not a
  // bare pointer.
  Handle<GameServices> self = this;
  if (analytics.IsReady())
    OnAnalyticsReady();
  else
    analytics.OnAnalyticsReady = [self] {
      if (self) self->OnAnalyticsReady();
    };

  AdsEventManager::OnInterstitialAdRecordImpression.Add([] { AdsUtility::CountInterstitialImpression(); });
  AdsEventManager::OnRewardedAdRecordImpression.Add([] { AdsUtility::CountRewardedImpression(); });
  AdsUtility::ShowRewardedNotices();
}

void GameServices::OnAnalyticsReady() {
  AnalyticsController* analytics = AnalyticsController::Existing();
  // A second signal logs an event and stops here, so Initialize and the identity report are not
  // repeated.
  if (analyticsReadyInvoked) {
    if (analytics) analytics->LogEvent("error_analytics_ready_twice");
    return;
  }
  analyticsReadyInvoked = true;
  if (RemoteConfigController* remote = RemoteConfigController::Instance()) {
    remote->OnFetchCompleted = [](bool) {};
    remote->Initialize();
  }
  // Remote configuration has been started by now even without analytics; the rest needs the
  // controller.
  if (!analytics) return;
  analytics->SetUserId(DeviceId());
  analytics->LogEventAdsImpression("none", "none", 0.0, "usd");
  if (UserData::current && UserData::current->IsFirstOpen())
    analytics->SetUserProperty("first_open_date",
                               AnalyticsController::FirstOpenDateText(scene().clock().UtcNow()));
}

// Begin keeps no reference to the lambdas it added, so both events are emptied whole, along with
// whatever else was listening.
void GameServices::OnDestroy() {
  AdsEventManager::OnInterstitialAdRecordImpression.Clear();
  AdsEventManager::OnRewardedAdRecordImpression.Clear();
  AdsUtility::HideRewardedNotices();
}

}  // namespace ws
