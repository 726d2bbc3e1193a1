#pragma once
// The one facade game code asks for adverts through, naming the place
// ("position") it asks from. With no advert managers running every request
// behaves as "no advert": continuations run at once, rewards never.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/ProcessValues.h"

namespace ws {

class AdsSdk;
struct AdsSettings;

class AdsUtility {
 public:
  // Shows a rewarded advert if one is ready; `SucceededAction` runs once the reward
  // is granted, otherwise it is dropped (with the no-internet or loading notice event).
  static void ShowRewardedAds(std::string_view position, std::function<void()> SucceededAction);
  // Shows an interstitial if allowed and loaded. `ClosedAction` always runs exactly
  // once (at once, or when the advert closes); `OnFailedInterval` runs after it when too soon.
  static void ShowInterstitialAds(std::string_view position, std::function<void()> ClosedAction,
                                  std::function<void()> OnFailedInterval = {});
  // As above, showing the collapsible banner when too soon.
  static void ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval(std::string_view position,
                                                                      std::function<void()> ClosedAction);
  static void ShowCollapsibleBanner();
  static bool IsRewardedAdsReady();
  // Shows (true) or hides the adaptive banner.
  static void SetBannerVisibility(bool flag);
  // Pixels, 0 while there is no banner; `bannerSizeReady` tells whether it is above 0.
  static float GetBannerHeightInPixels(bool& bannerSizeReady);
  // Shows an app-open advert if allowed; returns whether it did.
  static bool ShowAppOpenAds();
  static bool IsInitiated();
  static bool IsGDPRRegion();
  // The consent dialog; `OnCompleted(hasError, message)` runs on the main thread.
  static void LoadAndShowCMPFlow(std::function<void(bool, std::string)> OnCompleted);

  // Start-up of the advert services: sets the positions, configures both managers
  // (creating them if needed) with `sdk` (must outlive them) and starts the
  // mediation manager, which starts the banner network once it is ready.
  static void StartAds(AdsSdk* sdk, const AdsSettings& settings);

  // Counts an interstitial / rewarded impression in the player record and reports
  // it ("interstital_ad" / "rewarded_ad" user property, "inter_" / "reward_" event).
  static void CountInterstitialImpression();
  static void CountRewardedImpression();
  // Routes the rewarded notices to Notice ("CHECK YOUR INTERNET", "LOADING REWARDED VIDEO").
  static void ShowRewardedNotices();
  // Undoes ShowRewardedNotices.
  static void HideRewardedNotices();

  // "ads" of the state dump: the managers' counters and what is on screen.
  static nlohmann::json Dump();

 private:
  static inline Event<>::Id noInternetListener_ = 0;
  static inline ProcessValue noInternetListenerReset_{noInternetListener_};
  static inline Event<>::Id loadingListener_ = 0;
  static inline ProcessValue loadingListenerReset_{loadingListener_};
};

}  // namespace ws
