#pragma once
// Interstitial, rewarded and app-open adverts through the mediation SDK:
// when each may show, what runs when it cannot, how loads are retried, and
// what is reported. Every SDK notice is moved to the main thread (drained in
// Update) before it changes anything.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/DateTime.h"
#include "engine/ProcessValues.h"
#include "services/AdsSdk.h"
#include "services/AdsSettings.h"
#include "services/MainThreadQueue.h"
#include "util/SingletonComponent.h"

namespace ws {

enum class RewardedAdsRequestState { None = 0, Requested = 1, Succeeded = 2, Failed = 3 };

class MediatedAdsManager : public SingletonComponent<MediatedAdsManager> {
 public:
  // Seconds of real time without interstitials once the manager starts.
  static constexpr float kStartHoldSeconds = 10;
  // Real seconds from the SDK's start to the first interstitial request.
  static constexpr float kFirstInterstitialDelay = 1;
  // Real seconds from a reward notice to the reward.
  static constexpr float kRewardDelay = 0.25f;
  // Game seconds an app-open block lasts after an advert closes.
  static constexpr float kAppOpenUnblockDelay = 5;
  // Hours after which a loaded app-open advert is too old to show.
  static constexpr double kAppOpenExpirySeconds = 2 * 3600.0;

  bool doneAdsInterval = true;
  std::function<void()> InterstitialAd_CloseAction;
  std::function<void()> RewardedAd_SucceededAction;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  int appOpenRetryAttemp = 0;
  RewardedAdsRequestState rewardedAdsRequestState = RewardedAdsRequestState::None;
  // Routine id of the pending delayed rewarded reload; 0 when none.
  int loadRewardedAdsDelayRoutine = 0;
  bool isInitialized = false;
  // The SDK start has been asked for in this process.
  static inline bool maxSdkStarted = false;
  static inline ProcessValue maxSdkStartedReset_{maxSdkStarted};
  bool isShowingAppOpenAds = false;
  // App-open adverts are blocked while this is not 0.
  int blockAppOpenAd = 0;
  DateTime appOpenAdLoadTime;  // UTC, so a local clock change does not move the expiry

  // Shown adverts by kind, for the state dump.
  int interstitialShownCount = 0;
  int rewardedShownCount = 0;
  int appOpenShownCount = 0;
  int rewardsGrantedCount = 0;

  // The SDK (must outlive the manager) and its settings; call before StartManager.
  void Configure(AdsSdk* sdk, AdsSettings settings);
  AdsSdk* sdk() const { return sdk_; }
  const AdsSettings& settings() const { return settings_; }

  // Starts the SDK once per process; `onInitialized` runs after the SDK is ready
  // and the first loads are asked for.
  void StartManager(std::function<void()> onInitialized);

  // Shows an interstitial if allowed and loaded; `closedAction` runs exactly once,
  // `onFailedInterval` after it when it is too soon.
  void ShowInterstitialAds(std::function<void()> closedAction, std::function<void()> onFailedInterval);
  // Shows a rewarded advert if one is ready; `succeededAction` runs once its reward is granted.
  void ShowRewardedAds(std::function<void()> succeededAction);
  bool IsRewardedAdsReady() const;
  bool IsInterstitialReady() const;
  // Shows an app-open advert if allowed; returns whether it did.
  bool ShowAppOpenAds();
  void BlockAppOpenAds() { ++blockAppOpenAd; }
  // Lifts one block after 5 s of game time.
  void UnlockAppOpenAds();
  bool IsGDPRRegion() const { return gdprRegion_; }
  // The live instance when one exists; never creates one.
  static MediatedAdsManager* Existing() { return IsInstanceExisting() ? Instance() : nullptr; }
  // The consent dialog; `onCompleted(hasError, message)` runs on the main thread.
  void LoadAndShowCMPFlow(std::function<void(bool, std::string)> onCompleted);

  // Counters and state, for the state dump.
  nlohmann::json Dump() const;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Post(std::function<void()> fn);
  void OnSdkInitialized(bool gdprRegion);
  void OnLoaded(AdFormat format);
  void OnLoadFailed(AdFormat format, int errorCode);
  void OnDisplayed(AdFormat format);
  void OnDisplayFailed(AdFormat format);
  void OnHidden(AdFormat format);
  void OnRevenuePaid(AdFormat format, const AdInfo& info);
  void OnRewardGranted();

  void LoadInterstitial();
  void LoadRewardedAds();
  void LoadAppOpen();
  const std::string& UnitId(AdFormat format) const;
  // Keeps interstitials back for at least `seconds` of real time.
  void HoldInterstitials(float seconds);
  void ReloadAdaptiveBanner();

  AdsSdk* sdk_ = nullptr;
  AdsSettings settings_;
  bool gdprRegion_ = false;
  bool appOpenLoaded_ = false;
  double intervalHoldUntil_ = 0;
  std::function<void()> onInitialized_;
  std::shared_ptr<MainThreadQueue> notices_ = std::make_shared<MainThreadQueue>();
};

}  // namespace ws
