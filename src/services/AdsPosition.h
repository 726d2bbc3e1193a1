#pragma once
// The places adverts are asked for from, sent with every impression.
#include <string>

#include "engine/ProcessValues.h"

namespace ws {

struct AdsPosition {
  static constexpr const char* none = "none";
  // "banner_gameplay" once the game flow has started the adverts.
  static inline std::string positionBanner = none;
  static inline ProcessValue positionBannerReset_{positionBanner};
  // "app_open" at start-up, "app_paused" whenever the app goes to the background.
  static inline std::string positionAppOpen = none;
  static inline ProcessValue positionAppOpenReset_{positionAppOpen};
  // Set by every request to the requesting position.
  static inline std::string positionInterstitial = none;
  static inline ProcessValue positionInterstitialReset_{positionInterstitial};
  static inline std::string positionRewarded = none;
  static inline ProcessValue positionRewardedReset_{positionRewarded};
};

}  // namespace ws
