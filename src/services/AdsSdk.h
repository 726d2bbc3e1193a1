#pragma once
// The advert SDKs as the game needs them: a mediation service for
// interstitial, rewarded and app-open adverts (and the consent dialog), and an
// advert network used directly for the two bottom banners. Notices may come
// on any thread and at any time; the managers move them to the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace ws {

enum class AdFormat { Interstitial, Rewarded, AppOpen };
enum class BannerSlot { Adaptive, Collapsible };

// "interstitial", "rewarded", "app_open": the analytics format names.
const char* AdFormatName(AdFormat format);

struct AdInfo {
  std::string adUnitId;
  // The network that served the advert.
  std::string networkName;
  // US dollars, for revenue notices.
  double revenue = 0;
};

struct MediationListener {
  // The SDK is ready; `gdprRegion` says whether the user needs the consent flow.
  std::function<void(bool gdprRegion)> onInitialized;
  std::function<void(AdFormat, const AdInfo&)> onLoaded;
  std::function<void(AdFormat, const std::string& adUnitId, int errorCode)> onLoadFailed;
  std::function<void(AdFormat, const AdInfo&)> onDisplayed;
  std::function<void(AdFormat, const AdInfo&)> onDisplayFailed;
  std::function<void(AdFormat, const AdInfo&)> onHidden;
  std::function<void(AdFormat, const AdInfo&)> onRevenuePaid;
  std::function<void(const AdInfo&)> onRewardGranted;
};

struct BannerListener {
  // The network has started.
  std::function<void()> onInitialized;
  std::function<void(BannerSlot)> onLoaded;
  std::function<void(BannerSlot, int errorCode)> onLoadFailed;
  // `valueMicros` in millionths of `currency`.
  std::function<void(BannerSlot, int64_t valueMicros, const std::string& currency, const std::string& network)> onPaid;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  // ---- Mediation.
  // Replaces the listener; an empty one stops the notices.
  virtual void SetMediationListener(MediationListener listener) = 0;
  virtual void SetSdkKey(std::string_view key) = 0;
  // Starts the SDK; onInitialized follows.
  virtual void InitializeMediation() = 0;
  virtual void LoadAd(AdFormat format, std::string_view adUnitId) = 0;
  virtual bool IsAdReady(AdFormat format, std::string_view adUnitId) const = 0;
  virtual void ShowAd(AdFormat format, std::string_view adUnitId) = 0;
  // The consent dialog for an existing user; `done` gets the error code's name, or nullopt.
  virtual void ShowConsentFlow(std::function<void(std::optional<std::string> errorName)> done) = 0;
  // Whether the device has a network connection.
  virtual bool IsNetworkReachable() const = 0;

  // ---- Direct network (banners).
  virtual void SetBannerListener(BannerListener listener) = 0;
  // Starts the network; onInitialized follows.
  virtual void InitializeBannerNetwork() = 0;
  // A banner at the bottom, full width, adaptive height; replaces nothing (destroy first).
  virtual void CreateBanner(BannerSlot slot, std::string_view adUnitId) = 0;
  // Requests the banner with extra request parameters.
  virtual void LoadBanner(BannerSlot slot, const std::map<std::string, std::string>& extras) = 0;
  virtual void ShowBanner(BannerSlot slot) = 0;
  virtual void HideBanner(BannerSlot slot) = 0;
  virtual void DestroyBanner(BannerSlot slot) = 0;
  // Pixels; 0 while there is no banner.
  virtual float BannerHeightInPixels(BannerSlot slot) const = 0;

  // What the SDK has on screen, for the state dump; null when it cannot tell.
  virtual nlohmann::json DescribeScreen() const { return nullptr; }
};

}  // namespace ws
