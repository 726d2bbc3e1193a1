/*
 * Keeps two bottom banners loaded and decides when they show. Initialize registers a listener
 * whose notices are queued and run in Update; the ready notice loads the adaptive banner at once
 * and the collapsible one after a delay. From then on OnLoaded and OnLoadFailed drive each slot,
 * with failures scheduling another load through ScheduleReload. ShowCollapsibleBanner shows the
 * hidden banner, replaces both and starts an interval in which further calls do nothing. Configure
 * must come before Initialize.
 */
#include "services/DirectAdsManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "services/AdsEventManager.h"
#include "services/AdsRetry.h"
#include "services/AnalyticsController.h"
#include "util/DelayedCall.h"
#include "services/RemoteConfigController.h"

namespace ws {
namespace {
const char* PositionOf(BannerSlot slot) {
  return slot == BannerSlot::Adaptive ? "bottom_adaptive" : "bottom_collapsible";
}
}  // namespace

void DirectAdsManager::Configure(AdsSdk* sdk, const AdsSettings& settings) {
  sdk_ = sdk;
  adaptiveBannerIds.ids = settings.adaptiveBannerAdUnitIds;
  collapsibleBannerIds.ids = settings.collapsibleBannerAdUnitIds;
  // Starts at the last id: with 3 ids the index becomes 2, and failures count it down to 0.
  adaptiveBannerIds.Reset();
  collapsibleBannerIds.Reset();
}

void DirectAdsManager::Initialize() {
  if (!sdk_) {
    log::error("ads: no SDK configured; banners are off");
    return;
  }
  std::weak_ptr<MainThreadQueue> weak = notices_;
  // Notices are queued instead of handled inside the SDK's callback, and the weak pointer drops
  // those that arrive after the manager is gone.
  auto post = [weak](std::function<void()> fn) {
    if (auto q = weak.lock()) q->Post(std::move(fn));
  };
  BannerListener l;
  l.onInitialized = [post, this] { post([this] { OnNetworkReady(); }); };
  l.onLoaded = [post, this](BannerSlot s) { post([this, s] { OnLoaded(s); }); };
  l.onLoadFailed = [post, this](BannerSlot s, int code) { post([this, s, code] { OnLoadFailed(s, code); }); };
  l.onPaid = [post, this](BannerSlot s, int64_t micros, const std::string& currency, const std::string& network) {
    // Copies both texts into the queued call, since the references may be dead by the time Update
    // runs it.
    post([this, s, micros, currency, network] { OnPaid(s, micros, currency, network); });
  };
  // The listener goes in first, or the ready notice could be missed.
  sdk_->SetBannerListener(std::move(l));
  sdk_->InitializeBannerNetwork();
}

void DirectAdsManager::OnNetworkReady() {
  if (isInitialized) return;
  // Set before loading, because both load methods return early without it.
  isInitialized = true;
  log::info("ads: banner network ready");
  LoadAdaptiveBanner();
  ScheduleReload(BannerSlot::Collapsible, kFirstCollapsibleDelay);
  adaptiveBannerRetryAttemp = 0;
  collapsibleBannerRetryAttemp = 0;
}

void DirectAdsManager::Update() { notices_->Drain(); }

void DirectAdsManager::OnDestroy() {
  SingletonComponent::OnDestroy();
  notices_->Clear();
  if (sdk_ && instance.Get() == this) sdk_->SetBannerListener({});
}

void DirectAdsManager::ScheduleReload(BannerSlot slot, float seconds) {
  // Each slot has at most one reload waiting; a new one replaces it.
  CancelReload(slot);
  if (slot == BannerSlot::Adaptive)
    adaptiveReloadRoutine_ = StartCoroutine(DelayRealtime(seconds, [this] {
      // Cleared first, so that CancelReload inside the load does not stop the coroutine that is
      // running it.
      adaptiveReloadRoutine_ = 0;
      LoadAdaptiveBanner();
    }));
  else
    collapsibleReloadRoutine_ = StartCoroutine(DelayRealtime(seconds, [this] {
      collapsibleReloadRoutine_ = 0;
      LoadCollapsibleBanner();
    }));
}

void DirectAdsManager::CancelReload(BannerSlot slot) {
  int& id = slot == BannerSlot::Adaptive ? adaptiveReloadRoutine_ : collapsibleReloadRoutine_;
  if (id) StopCoroutine(id);
  id = 0;
}

void DirectAdsManager::LoadAdaptiveBanner() {
  if (!sdk_ || !isInitialized) return;
  if (adaptiveBannerIds.ids.empty()) {
    log::error("ads: no adaptive banner id configured");
    return;
  }
  // A reload still waiting would only destroy the banner created below and load it again.
  CancelReload(BannerSlot::Adaptive);
  sdk_->DestroyBanner(BannerSlot::Adaptive);
  adaptiveLoaded_ = false;
  sdk_->CreateBanner(BannerSlot::Adaptive, adaptiveBannerIds.Current());
  sdk_->LoadBanner(BannerSlot::Adaptive, {});
  AdsEventManager::OnBannerResized.Invoke(sdk_->BannerHeightInPixels(BannerSlot::Adaptive));
}

void DirectAdsManager::LoadCollapsibleBanner() {
  if (!sdk_ || !isInitialized) return;
  if (collapsibleBannerIds.ids.empty()) {
    log::error("ads: no collapsible banner id configured");
    return;
  }
  CancelReload(BannerSlot::Collapsible);
  sdk_->DestroyBanner(BannerSlot::Collapsible);
  collapsibleLoaded_ = false;
  collapsibleShowing_ = false;
  sdk_->CreateBanner(BannerSlot::Collapsible, collapsibleBannerIds.Current());
  // The request id is the time since start in milliseconds, so 12.5 s gives "12500".
  const auto sinceStartMs = static_cast<int64_t>(static_cast<double>(Time::realtimeSinceStartup) * 1000.0);
  // Hidden before loading, so that it does not appear by itself when it arrives.
  sdk_->HideBanner(BannerSlot::Collapsible);
  sdk_->LoadBanner(BannerSlot::Collapsible,
                   {{"collapsible", "bottom"}, {"collapsible_request_id", std::to_string(sinceStartMs)}});
}

void DirectAdsManager::OnLoaded(BannerSlot slot) {
  if (slot == BannerSlot::Adaptive) {
    adaptiveBannerIds.Reset();
    adaptiveBannerRetryAttemp = 0;
    adaptiveLoaded_ = true;
    if (isShowingBannerAd)
      sdk_->ShowBanner(BannerSlot::Adaptive);
    else
      sdk_->HideBanner(BannerSlot::Adaptive);
  } else {
    // Stays hidden until ShowCollapsibleBanner.
    collapsibleBannerIds.Reset();
    collapsibleBannerRetryAttemp = 0;
    collapsibleLoaded_ = true;
  }
}

void DirectAdsManager::OnLoadFailed(BannerSlot slot, int errorCode) {
  BannerIdChain& chain = slot == BannerSlot::Adaptive ? adaptiveBannerIds : collapsibleBannerIds;
  int& retry = slot == BannerSlot::Adaptive ? adaptiveBannerRetryAttemp : collapsibleBannerRetryAttemp;
  // With 3 ids, a failure at index 2 tries 1 and then 0, each one second after the failure. A
  // failure at 0 goes back to 2 and waits for the retry delay instead, so a whole pass counts as
  // one attempt.
  if (chain.index != 0) {
    --chain.index;
    ScheduleReload(slot, kNextIdDelay);
    return;
  }
  chain.Reset();
  // The old count is passed on, so the first full pass asks for the delay of attempt 0.
  const float wait = AdsRetryDelaySeconds(retry++);
  log::info("ads: {} banner load failed ({}); retry in {} s", PositionOf(slot), errorCode, wait);
  ScheduleReload(slot, wait);
}

void DirectAdsManager::OnPaid(BannerSlot slot, int64_t valueMicros, const std::string& currency,
                              const std::string& network) {
  // Converts millionths to whole currency units: 2500 becomes 0.0025.
  const double value = static_cast<double>(valueMicros) / 1000000.0;
  if (auto* a = AnalyticsController::Existing()) {
    a->LogEventAdsRevenue(PositionOf(slot), "banner_ad_unit", network, "banner", value, currency);
    a->LogEventAdsImpression(PositionOf(slot), "banner", value, currency);
  }
}

void DirectAdsManager::ShowCollapsibleBanner() {
  if (!doneCollapsibleBannerInterval || !isInitialized) return;
  if (collapsibleLoaded_) {
    sdk_->ShowBanner(BannerSlot::Collapsible);
    collapsibleShowing_ = true;
  }
  // This and the steps below run even if no collapsible banner was loaded, so the interval is used
  // up either way.
  LoadAdaptiveBanner();
  // The reload destroys the old banner first, which is what takes a shown one off the screen after
  // 3 seconds.
  ScheduleReload(BannerSlot::Collapsible, kCollapsibleReloadDelay);
  doneCollapsibleBannerInterval = false;
  if (collapsibleIntervalRoutine_) StopCoroutine(collapsibleIntervalRoutine_);
  collapsibleIntervalRoutine_ = StartCoroutine(DelayRealtime(RemoteConfigController::collapsibleBannerAd_Interval, [this] {
    collapsibleIntervalRoutine_ = 0;
    doneCollapsibleBannerInterval = true;
  }));
}

void DirectAdsManager::SetBannerVisibility(bool visible) {
  // Kept even when nothing is loaded, for OnLoaded to apply later.
  isShowingBannerAd = visible;
  if (!sdk_ || !adaptiveLoaded_) return;
  if (visible)
    sdk_->ShowBanner(BannerSlot::Adaptive);
  else
    sdk_->HideBanner(BannerSlot::Adaptive);
}

float DirectAdsManager::GetBannerHeightInPixels(bool& bannerSizeReady) const {
  const float h = sdk_ && isInitialized ? sdk_->BannerHeightInPixels(BannerSlot::Adaptive) : 0.0f;
  bannerSizeReady = h > 0;
  return h;
}

nlohmann::json DirectAdsManager::Dump() const {
  return {
      {"isInitialized", isInitialized},
      {"isShowingBannerAd", isShowingBannerAd},
      {"doneCollapsibleBannerInterval", doneCollapsibleBannerInterval},
      {"adaptiveBannerLoaded", adaptiveLoaded_},
      {"collapsibleBannerLoaded", collapsibleLoaded_},
      {"collapsibleBannerShowing", collapsibleShowing_},
      {"adaptiveBannerRetryAttemp", adaptiveBannerRetryAttemp},
      {"collapsibleBannerRetryAttemp", collapsibleBannerRetryAttemp},
      {"adaptiveBannerIdIndex", adaptiveBannerIds.index},
      {"collapsibleBannerIdIndex", collapsibleBannerIds.index},
  };
}

}  // namespace ws
