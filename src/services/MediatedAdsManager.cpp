/*
 * Runs three advert formats through the cycle of load, show, close and load again. StartManager
 * registers a listener whose callbacks only post to notices_; Update drains that queue, and the
 * handlers then change state, schedule retries and run the actions callers left behind.
 * Interstitials are gated by doneAdsInterval and app-open adverts by blockAppOpenAd, and delayed
 * coroutines lift both gates. Configure has to come before StartManager, because the SDK pointer
 * and key are read there.
 */
#include "services/MediatedAdsManager.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"
#include "services/AdsEventManager.h"
#include "services/AdsPosition.h"
#include "services/AdsRetry.h"
#include "services/AnalyticsController.h"
#include "util/DelayedCall.h"
#include "services/DirectAdsManager.h"
#include "services/RemoteConfigController.h"

namespace ws {
namespace {

// Gives the position reported with revenue. The app-open entry changes at run time, as
// OnApplicationPause writes to it. The return after the switch covers a value outside the enum.
const std::string& PositionOf(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return AdsPosition::positionInterstitial;
    case AdFormat::Rewarded: return AdsPosition::positionRewarded;
    case AdFormat::AppOpen: return AdsPosition::positionAppOpen;
  }
  return AdsPosition::positionInterstitial;
}

// Runs the remembered action and forgets it first, so a second notice finds nothing.
void RunAndForget(std::function<void()>& action) {
  // The member is emptied before the call, so if the action stores a new action there, that one is
  // kept.
  if (auto fn = std::exchange(action, nullptr)) fn();
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] Set-up

void MediatedAdsManager::Configure(AdsSdk* sdk, AdsSettings settings) {
  sdk_ = sdk;
  settings_ = std::move(settings);
}

void MediatedAdsManager::Post(std::function<void()> fn) { notices_->Post(std::move(fn)); }

void MediatedAdsManager::StartManager(std::function<void()> onInitialized) {
  // The flag is static, so a second manager in the same process is turned away too, and the
  // callback passed to the refused call is not kept.
  if (maxSdkStarted) {
    if (auto* a = AnalyticsController::Existing()) a->LogEvent("error_ads_sdk_already_started");
    log::warn("ads: the mediation SDK was already started");
    return;
  }
  maxSdkStarted = true;
  onInitialized_ = std::move(onInitialized);
  HoldInterstitials(kStartHoldSeconds);
  if (!sdk_) {
    log::error("ads: no SDK configured; adverts are off");
    return;
  }
  // The listener only queues; the work happens in Update on the main thread.
  std::weak_ptr<MainThreadQueue> weak = notices_;
  // The callbacks hold the queue weakly: a notice arriving after the manager is gone finds no
  // queue and is dropped. The posted work holds a plain `this`, which is why it may run only from
  // this object's own Update.
  auto post = [weak](std::function<void()> fn) {
    if (auto q = weak.lock()) q->Post(std::move(fn));
  };
  MediationListener l;
  l.onInitialized = [post, this](bool gdpr) { post([this, gdpr] { OnSdkInitialized(gdpr); }); };
  l.onLoaded = [post, this](AdFormat f, const AdInfo&) { post([this, f] { OnLoaded(f); }); };
  l.onLoadFailed = [post, this](AdFormat f, const std::string&, int code) {
    post([this, f, code] { OnLoadFailed(f, code); });
  };
  l.onDisplayed = [post, this](AdFormat f, const AdInfo&) { post([this, f] { OnDisplayed(f); }); };
  l.onDisplayFailed = [post, this](AdFormat f, const AdInfo&) { post([this, f] { OnDisplayFailed(f); }); };
  l.onHidden = [post, this](AdFormat f, const AdInfo&) { post([this, f] { OnHidden(f); }); };
  // The advert info is copied into the queued work, since the reference belongs to the SDK's call
  // and the work runs later.
  l.onRevenuePaid = [post, this](AdFormat f, const AdInfo& info) { post([this, f, info] { OnRevenuePaid(f, info); }); };
  l.onRewardGranted = [post, this](const AdInfo&) { post([this] { OnRewardGranted(); }); };
  // The listener is in place before initialisation starts, so an early notice is not missed.
  sdk_->SetMediationListener(std::move(l));
  sdk_->SetSdkKey(settings_.sdkKey);
  sdk_->InitializeMediation();
}

void MediatedAdsManager::OnSdkInitialized(bool gdprRegion) {
  // A repeated notice would otherwise start a second round of loads.
  if (isInitialized) return;
  isInitialized = true;
  gdprRegion_ = gdprRegion;
  log::info("ads: mediation SDK initialised");
  LoadAppOpen();
  StartCoroutine(DelayRealtime(kFirstInterstitialDelay, [this] { LoadInterstitial(); }));
  LoadRewardedAds();
  if (auto done = std::exchange(onInitialized_, nullptr)) done();
}

void MediatedAdsManager::Update() { notices_->Drain(); }

void MediatedAdsManager::OnDestroy() {
  SingletonComponent::OnDestroy();
  // Queued work points at this object, so it must not outlive it.
  notices_->Clear();
  // The instance check keeps a duplicate that is being destroyed from removing the live manager's
  // listener.
  if (sdk_ && instance.Get() == this) sdk_->SetMediationListener({});
}

const std::string& MediatedAdsManager::UnitId(AdFormat format) const {
  switch (format) {
    case AdFormat::Interstitial: return settings_.interstitialAdUnitId;
    case AdFormat::Rewarded: return settings_.rewardedAdUnitId;
    case AdFormat::AppOpen: return settings_.appOpenAdUnitId;
  }
  return settings_.interstitialAdUnitId;
}

void MediatedAdsManager::HoldInterstitials(float seconds) {
  doneAdsInterval = false;
  const double until = static_cast<double>(Time::realtimeSinceStartup) + seconds;
  // Every hold is a least gap: the latest end wins over an earlier, shorter one.
  intervalHoldUntil_ = std::max(intervalHoldUntil_, until);
  // Each hold starts its own timer, and a timer opens the gate only if the latest end has been
  // reached. With a 10 s hold at time 0 and a 3 s hold at time 4, the end stays at 10: the timer
  // firing at 7 changes nothing and the one at 10 opens the gate. The small tolerance absorbs
  // rounding in the clock.
  StartCoroutine(DelayRealtime(seconds, [this] {
    if (static_cast<double>(Time::realtimeSinceStartup) + 1e-4 >= intervalHoldUntil_) doneAdsInterval = true;
  }));
}

void MediatedAdsManager::ReloadAdaptiveBanner() {
  if (auto* direct = DirectAdsManager::Existing()) direct->LoadAdaptiveBanner();
}

// ---------------------------------------------------------------- [SECTION] Loading

void MediatedAdsManager::LoadInterstitial() {
  if (sdk_) sdk_->LoadAd(AdFormat::Interstitial, settings_.interstitialAdUnitId);
}

void MediatedAdsManager::LoadRewardedAds() {
  // Set when the load is asked for, so that ShowRewardedAds does not ask again while this one is
  // under way.
  rewardedAdsRequestState = RewardedAdsRequestState::Requested;
  if (sdk_) sdk_->LoadAd(AdFormat::Rewarded, settings_.rewardedAdUnitId);
}

void MediatedAdsManager::LoadAppOpen() {
  // ShowAppOpenAds refuses until OnLoaded sets this again.
  appOpenLoaded_ = false;
  if (sdk_) sdk_->LoadAd(AdFormat::AppOpen, settings_.appOpenAdUnitId);
}

void MediatedAdsManager::OnLoaded(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      // The next failure starts again from the first retry delay.
      interstitialRetryAttempt = 0;
      break;
    case AdFormat::Rewarded:
      rewardedAdsRequestState = RewardedAdsRequestState::Succeeded;
      rewardedRetryAttempt = 0;
      AdsEventManager::OnRewardedAdStateChanged.Invoke(true);
      break;
    case AdFormat::AppOpen:
      // The app-open failure count is never set back.
      appOpenLoaded_ = true;
      appOpenAdLoadTime = scene().clock().UtcNow();
      break;
  }
}

void MediatedAdsManager::OnLoadFailed(AdFormat format, int errorCode) {
  switch (format) {
    case AdFormat::Interstitial: {
      // The count is raised after use, so the first failure passes 0 to the delay function.
      const float wait = AdsRetryDelaySeconds(interstitialRetryAttempt++);
      log::info("ads: interstitial load failed ({}); retry in {} s", errorCode, wait);
      StartCoroutine(DelayRealtime(wait, [this] { LoadInterstitial(); }));
      break;
    }
    case AdFormat::Rewarded: {
      rewardedAdsRequestState = RewardedAdsRequestState::Failed;
      const float wait = AdsRetryDelaySeconds(rewardedRetryAttempt++);
      log::info("ads: rewarded load failed ({}); retry in {} s", errorCode, wait);
      // At most one delayed rewarded reload is kept: a newer failure replaces the waiting one. The
      // stored id also lets ShowRewardedAds cancel the wait.
      if (loadRewardedAdsDelayRoutine) StopCoroutine(loadRewardedAdsDelayRoutine);
      loadRewardedAdsDelayRoutine = StartCoroutine(DelayRealtime(wait, [this] {
        // Cleared as the routine fires, so nobody later tries to stop a finished routine by its
        // old id.
        loadRewardedAdsDelayRoutine = 0;
        LoadRewardedAds();
      }));
      break;
    }
    case AdFormat::AppOpen: {
      const float wait = AdsRetryDelaySeconds(appOpenRetryAttemp++);
      log::info("ads: app-open load failed ({}); retry in {} s", errorCode, wait);
      StartCoroutine(DelayRealtime(wait, [this] { LoadAppOpen(); }));
      break;
    }
  }
}

// ---------------------------------------------------------------- [SECTION] Interstitial

bool MediatedAdsManager::IsInterstitialReady() const {
  return sdk_ && isInitialized && sdk_->IsAdReady(AdFormat::Interstitial, settings_.interstitialAdUnitId);
}

void MediatedAdsManager::ShowInterstitialAds(std::function<void()> closedAction,
                                             std::function<void()> onFailedInterval) {
  // The close action runs although nothing was shown, because the caller's flow continues from it.
  if (!doneAdsInterval) {
    if (closedAction) closedAction();
    if (onFailedInterval) onFailedInterval();
    return;
  }
  if (IsInterstitialReady()) {
    // The gate shuts as the advert is shown; the hold started in OnHidden or OnDisplayFailed leads
    // to it opening again.
    doneAdsInterval = false;
    // An action still waiting from an earlier advert runs now rather than never.
    RunAndForget(InterstitialAd_CloseAction);
    // Stored before ShowAd, so the action is in place when the close notice is handled.
    InterstitialAd_CloseAction = std::move(closedAction);
    ++interstitialShownCount;
    sdk_->ShowAd(AdFormat::Interstitial, settings_.interstitialAdUnitId);
    return;
  }
  // With nothing loaded the caller goes on at once, and the gate stays open for the next attempt.
  if (closedAction) closedAction();
}

// ---------------------------------------------------------------- [SECTION] Rewarded

bool MediatedAdsManager::IsRewardedAdsReady() const {
  return sdk_ && isInitialized && sdk_->IsAdReady(AdFormat::Rewarded, settings_.rewardedAdUnitId);
}

void MediatedAdsManager::ShowRewardedAds(std::function<void()> succeededAction) {
  if (IsRewardedAdsReady()) {
    RewardedAd_SucceededAction = std::move(succeededAction);
    ++rewardedShownCount;
    sdk_->ShowAd(AdFormat::Rewarded, settings_.rewardedAdUnitId);
    // The loaded advert is used up, so listeners are told that none is available until the next
    // load succeeds.
    AdsEventManager::OnRewardedAdStateChanged.Invoke(false);
    return;
  }
  // A missing SDK is reported to the player in the same way as a missing connection.
  if (!sdk_ || !sdk_->IsNetworkReachable()) {
    AdsEventManager::OnRewardedAdsNotReadyCauseNoInternet.Invoke();
    return;
  }
  // A tap by the player cuts the retry wait short: the timer is cancelled and the load below is
  // made now.
  if (loadRewardedAdsDelayRoutine) {
    StopCoroutine(loadRewardedAdsDelayRoutine);
    loadRewardedAdsDelayRoutine = 0;
  }
  // A load under way is left alone. Any other state asks again, including Succeeded, where the SDK
  // no longer has the advert ready.
  if (rewardedAdsRequestState != RewardedAdsRequestState::Requested && isInitialized) LoadRewardedAds();
  AdsEventManager::OnRewardedAdsNotReadyCauseLoading.Invoke();
}

void MediatedAdsManager::OnRewardGranted() {
  // The action is looked up when the delay ends, not when the notice arrives, so a second notice
  // for the same advert finds it empty and is not counted. OnHidden leaves the action in place, so
  // the reward still arrives if the advert closes first.
  StartCoroutine(DelayRealtime(kRewardDelay, [this] {
    if (!RewardedAd_SucceededAction) return;
    ++rewardsGrantedCount;
    RunAndForget(RewardedAd_SucceededAction);
  }));
}

// ---------------------------------------------------------------- [SECTION] App-open

bool MediatedAdsManager::ShowAppOpenAds() {
  if (!sdk_ || !isInitialized || blockAppOpenAd != 0 || isShowingAppOpenAds) return false;
  // Both the manager's own flag and the SDK must agree that an advert is there.
  if (!appOpenLoaded_ || !sdk_->IsAdReady(AdFormat::AppOpen, settings_.appOpenAdUnitId)) return false;
  // The limit is 7200 s: an advert loaded at 10:00 may show at 11:59, but at 12:00 it is dropped
  // and replaced.
  if (scene().clock().UtcNow().SecondsSince(appOpenAdLoadTime) >= kAppOpenExpirySeconds) {
    // Too old to show; without a fresh load no app-open advert would ever show again.
    log::info("ads: app-open advert expired; loading a new one");
    LoadAppOpen();
    return false;
  }
  ++appOpenShownCount;
  // Cleared at once, so the same advert is not offered a second time before a new load succeeds.
  appOpenLoaded_ = false;
  sdk_->ShowAd(AdFormat::AppOpen, settings_.appOpenAdUnitId);
  AdsEventManager::OnAppOpenAdReadyToShow.Invoke();
  return true;
}

void MediatedAdsManager::UnlockAppOpenAds() {
  StartCoroutine(DelayScaled(kAppOpenUnblockDelay, [this] {
    // Never below 0: a close without an impression must not block for good.
    if (blockAppOpenAd > 0) --blockAppOpenAd;
  }));
}

void MediatedAdsManager::OnApplicationPause(bool paused) {
  // Going to the background only records where the next app-open advert comes from; coming back is
  // what tries to show it.
  if (paused) {
    AdsPosition::positionAppOpen = "app_paused";
    return;
  }
  ShowAppOpenAds();
}

// ---------------------------------------------------------------- [SECTION] Shown, failed, closed

void MediatedAdsManager::OnDisplayed(AdFormat format) {
  // Set by the SDK's notice rather than by ShowAppOpenAds, and cleared on close or display
  // failure.
  if (format == AdFormat::AppOpen) isShowingAppOpenAds = true;
}

void MediatedAdsManager::OnDisplayFailed(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      // The caller's flow must continue even though the advert did not appear. The hold that
      // follows then applies as it does after a shown advert.
      RunAndForget(InterstitialAd_CloseAction);
      HoldInterstitials(RemoteConfigController::interstitialAd_Interval);
      LoadInterstitial();
      break;
    case AdFormat::Rewarded:
      // Nothing was watched: the remembered reward must not reach a later advert.
      RewardedAd_SucceededAction = nullptr;
      rewardedAdsRequestState = RewardedAdsRequestState::None;
      LoadRewardedAds();
      // The player's tap gets the answer an advert not yet loaded gets, as one now loads.
      AdsEventManager::OnRewardedAdsNotReadyCauseLoading.Invoke();
      break;
    case AdFormat::AppOpen:
      // No block is raised or lifted here, since blockAppOpenAd for this format is raised only in
      // OnHidden.
      isShowingAppOpenAds = false;
      LoadAppOpen();
      AdsEventManager::OnAppOpenAdClosed.Invoke();
      break;
  }
}

void MediatedAdsManager::OnHidden(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      RunAndForget(InterstitialAd_CloseAction);
      LoadInterstitial();
      HoldInterstitials(RemoteConfigController::interstitialAd_Interval);
      UnlockAppOpenAds();
      ReloadAdaptiveBanner();
      AdsEventManager::OnInterstitialAdClosed.Invoke();
      break;
    case AdFormat::Rewarded:
      rewardedAdsRequestState = RewardedAdsRequestState::None;
      LoadRewardedAds();
      // Closing a rewarded advert also keeps interstitials back, with an interval of its own.
      HoldInterstitials(RemoteConfigController::interstitialAdRewarded_Interval);
      UnlockAppOpenAds();
      ReloadAdaptiveBanner();
      AdsEventManager::OnRewardedAdClosed.Invoke();
      break;
    case AdFormat::AppOpen:
      // The block is raised on close and lifted by the delayed unlock, so returning to the game
      // from this advert does not bring up another straight away. For the other two formats
      // OnRevenuePaid raises it instead.
      ++blockAppOpenAd;
      UnlockAppOpenAds();
      isShowingAppOpenAds = false;
      LoadAppOpen();
      ReloadAdaptiveBanner();
      AdsEventManager::OnAppOpenAdClosed.Invoke();
      break;
  }
}

void MediatedAdsManager::OnRevenuePaid(AdFormat format, const AdInfo& info) {
  const std::string& position = PositionOf(format);
  const char* name = AdFormatName(format);
  if (auto* a = AnalyticsController::Existing()) {
    a->LogEventAdsRevenue(position, info.adUnitId, info.networkName, name, info.revenue, "usd");
    a->LogEventAdsImpression(position, name, info.revenue, "usd");
  }
  if (format == AdFormat::Interstitial) {
    // This pairs with the unlock in OnHidden: the impression takes the count from 0 to 1, and five
    // game seconds after the close it returns to 0.
    ++blockAppOpenAd;
    AdsEventManager::OnInterstitialAdRecordImpression.Invoke();
  } else if (format == AdFormat::Rewarded) {
    ++blockAppOpenAd;
    AdsEventManager::OnRewardedAdRecordImpression.Invoke();
  }
}

// ---------------------------------------------------------------- [SECTION] Consent

void MediatedAdsManager::LoadAndShowCMPFlow(std::function<void(bool, std::string)> onCompleted) {
  // Holds only the caller's callback and no pointer to the manager. An error gives (true, its
  // text), and no error gives (false, the fixed message).
  auto finish = [onCompleted](std::optional<std::string> error) {
    if (!onCompleted) return;
    if (error)
      onCompleted(true, *error);
    else
      onCompleted(false, "The CMP alert was shown successfully.");
  };
  if (!sdk_) {
    // Posted rather than called directly, so the answer comes from a later Update here too, not
    // from inside this call.
    Post([finish] { finish(std::string("NotInitialized")); });
    return;
  }
  std::weak_ptr<MainThreadQueue> weak = notices_;
  // The SDK's answer goes through the queue like its other notices, and is dropped if the manager
  // has gone by then.
  sdk_->ShowConsentFlow([weak, finish](std::optional<std::string> error) {
    if (auto q = weak.lock()) q->Post([finish, error] { finish(error); });
  });
}

// ---------------------------------------------------------------- [SECTION] Dump

nlohmann::json MediatedAdsManager::Dump() const {
  // The request state is written as its number, so a loaded rewarded advert appears as 2. The two
  // ready values are asked of the SDK at the time of the dump.
  return {
      {"isInitialized", isInitialized},
      {"doneAdsInterval", doneAdsInterval},
      {"blockAppOpenAd", blockAppOpenAd},
      {"isShowingAppOpenAds", isShowingAppOpenAds},
      {"rewardedAdsRequestState", static_cast<int>(rewardedAdsRequestState)},
      {"interstitialRetryAttempt", interstitialRetryAttempt},
      {"rewardedRetryAttempt", rewardedRetryAttempt},
      {"appOpenRetryAttemp", appOpenRetryAttemp},
      {"interstitialShown", interstitialShownCount},
      {"rewardedShown", rewardedShownCount},
      {"appOpenShown", appOpenShownCount},
      {"rewardsGranted", rewardsGrantedCount},
      {"interstitialReady", IsInterstitialReady()},
      {"rewardedReady", IsRewardedAdsReady()},
  };
}

}  // namespace ws
