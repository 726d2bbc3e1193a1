#pragma once
// Deployment settings of the advert services: the mediation SDK key and the ad
// unit ids. Nothing here is fixed by the game; the defaults are placeholders
// that only the simulated SDK accepts. Real values come from a settings file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

struct AdsSettings {
  std::string sdkKey = "simulated-sdk-key";
  std::string interstitialAdUnitId = "sim-interstitial";
  std::string rewardedAdUnitId = "sim-rewarded";
  std::string appOpenAdUnitId = "sim-app-open";
  // Tried from the last id down to the first after failed loads.
  std::vector<std::string> adaptiveBannerAdUnitIds = {"sim-banner-adaptive"};
  std::vector<std::string> collapsibleBannerAdUnitIds = {"sim-banner-collapsible"};
  std::string privacyPolicyUrl;

  // Settings from JSON text with the field names above as keys; missing keys keep
  // their defaults. nullopt (with one log line) when the text is not an object;
  // a wrong-typed field is logged and keeps its default.
  static std::optional<AdsSettings> FromJson(std::string_view text);
  // Largest settings file read; the real one is a few hundred bytes.
  static constexpr size_t kMaxFileBytes = 64u << 10;
  // FromJson of a file; the defaults (logged) when the file is missing or broken.
  static AdsSettings LoadOrDefault(const std::filesystem::path& file);
};

}  // namespace ws
