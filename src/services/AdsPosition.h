#pragma once
// The places adverts are asked for from, sent with every impression.
#include <string>

namespace ws {

struct AdsPosition {
  static constexpr const char* none = "none";
  // "banner_gameplay" once the game flow has started the adverts.
  static inline std::string positionBanner = none;
  // "app_open" at start-up, "app_paused" whenever the app goes to the background.
  static inline std::string positionAppOpen = none;
  // Set by every request to the requesting position.
  static inline std::string positionInterstitial = none;
  static inline std::string positionRewarded = none;

  // Back to "none" everywhere (a new run in tests).
  static void Reset() { positionBanner = positionAppOpen = positionInterstitial = positionRewarded = none; }
};

}  // namespace ws
