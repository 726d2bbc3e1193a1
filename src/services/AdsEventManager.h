#pragma once
// The advert event hub: process-wide events; raising one with no listener does nothing.
#include "engine/Event.h"
#include "engine/ProcessValues.h"

namespace ws {

struct AdsEventManager {
  // Pixels: a banner's height became known.
  static inline Event<float> OnBannerResized;
  static inline ProcessValue OnBannerResizedReset_{OnBannerResized};
  static inline Event<> OnAppOpenAdReadyToShow;
  static inline ProcessValue OnAppOpenAdReadyToShowReset_{OnAppOpenAdReadyToShow};
  // An app-open advert closed or failed to show.
  static inline Event<> OnAppOpenAdClosed;
  static inline ProcessValue OnAppOpenAdClosedReset_{OnAppOpenAdClosed};
  static inline Event<> OnInterstitialAdClosed;
  static inline ProcessValue OnInterstitialAdClosedReset_{OnInterstitialAdClosed};
  static inline Event<> OnRewardedAdClosed;
  static inline ProcessValue OnRewardedAdClosedReset_{OnRewardedAdClosed};
  // Revenue reported for an interstitial / rewarded advert.
  static inline Event<> OnInterstitialAdRecordImpression;
  static inline ProcessValue OnInterstitialAdRecordImpressionReset_{OnInterstitialAdRecordImpression};
  static inline Event<> OnRewardedAdRecordImpression;
  static inline ProcessValue OnRewardedAdRecordImpressionReset_{OnRewardedAdRecordImpression};
  // True: a rewarded advert loaded; false: one has just been shown.
  static inline Event<bool> OnRewardedAdStateChanged;
  static inline ProcessValue OnRewardedAdStateChangedReset_{OnRewardedAdStateChanged};
  static inline Event<> OnRewardedAdsNotReadyCauseNoInternet;
  static inline ProcessValue OnRewardedAdsNotReadyCauseNoInternetReset_{OnRewardedAdsNotReadyCauseNoInternet};
  static inline Event<> OnRewardedAdsNotReadyCauseLoading;
  static inline ProcessValue OnRewardedAdsNotReadyCauseLoadingReset_{OnRewardedAdsNotReadyCauseLoading};
};

}  // namespace ws
