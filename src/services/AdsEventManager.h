#pragma once
// The advert event hub: process-wide events; raising one with no listener does nothing.
#include "engine/Event.h"

namespace ws {

struct AdsEventManager {
  // Pixels: a banner's height became known.
  static inline Event<float> OnBannerResized;
  static inline Event<> OnAppOpenAdReadyToShow;
  // An app-open advert closed or failed to show.
  static inline Event<> OnAppOpenAdClosed;
  static inline Event<> OnInterstitialAdClosed;
  static inline Event<> OnRewardedAdClosed;
  // Revenue reported for an interstitial / rewarded advert.
  static inline Event<> OnInterstitialAdRecordImpression;
  static inline Event<> OnRewardedAdRecordImpression;
  // True: a rewarded advert loaded; false: one has just been shown.
  static inline Event<bool> OnRewardedAdStateChanged;
  static inline Event<> OnRewardedAdsNotReadyCauseNoInternet;
  static inline Event<> OnRewardedAdsNotReadyCauseLoading;

  // Removes every listener (a new run in tests).
  static void ClearAll() {
    OnBannerResized.Clear();
    OnAppOpenAdReadyToShow.Clear();
    OnAppOpenAdClosed.Clear();
    OnInterstitialAdClosed.Clear();
    OnRewardedAdClosed.Clear();
    OnInterstitialAdRecordImpression.Clear();
    OnRewardedAdRecordImpression.Clear();
    OnRewardedAdStateChanged.Clear();
    OnRewardedAdsNotReadyCauseNoInternet.Clear();
    OnRewardedAdsNotReadyCauseLoading.Clear();
  }
};

}  // namespace ws
