#pragma once
// A stand-in advert network for desktop and headless runs. Adverts load after
// about a second; a full-screen advert "plays" for a few seconds with a
// countdown and can be closed; a rewarded advert that ran to the end grants
// its reward; banners sit at the bottom. Nothing is drawn here: the UI reads
// the state below and calls Close(). Modes (the --ads option):
//   normal  - everything loads and shows;
//   none    - no fill: every load fails;
//   offline - no network: every load fails and the device reports no connection;
//   failing - loads succeed but every full-screen show fails.
#include <array>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "services/AdsSdk.h"

namespace ws {

enum class SimulatedAdsMode { Normal, None, Offline, Failing };

struct SimulatedAdsSettings {
  SimulatedAdsMode mode = SimulatedAdsMode::Normal;
  // Seconds of game time a load takes.
  float loadSeconds = 1.0f;
  // Seconds a full-screen advert plays before it may grant its reward.
  float fullscreenSeconds = 5.0f;
  // Seconds after the countdown before the advert closes itself; below 0 never
  // (then only Close() ends it).
  float autoCloseSeconds = 1.0f;
  // Banner height in pixels; 0 = derived from the screen width.
  float bannerHeightPixels = 0;
  bool gdprRegion = false;
  // Where a tap on a banner's call to action leads.
  std::string advertiserUrl = "https://example.com/woodshop-tools";
};

class SimulatedAdsSdk final : public Component, public AdsSdk {
 public:
  static constexpr int kErrorNoFill = 204;
  static constexpr int kErrorNoNetwork = -1009;
  static constexpr int kErrorDisplay = -23;
  static constexpr const char* kNetworkName = "Simulated";

  SimulatedAdsSettings settings;

  SimulatedAdsSdk() = default;
  explicit SimulatedAdsSdk(SimulatedAdsSettings s) : settings(s) {}

  // "normal", "none", "offline", "failing"; nullopt for anything else.
  static std::optional<SimulatedAdsMode> ParseMode(std::string_view text);
  static const char* ModeName(SimulatedAdsMode mode);

  // ---- What is on screen.
  bool IsShowingFullscreen() const { return showing_.has_value(); }
  // The kind on screen; only meaningful while IsShowingFullscreen().
  AdFormat FullscreenFormat() const { return showing_.value_or(AdFormat::Interstitial); }
  // Seconds of the countdown left, 0 once it has run out.
  float FullscreenSecondsLeft() const { return showing_ ? std::max(secondsLeft_, 0.0f) : 0.0f; }
  bool RewardGranted() const { return rewardGranted_; }
  // Ends the full-screen advert (the close control).
  void Close();
  bool IsBannerVisible(BannerSlot slot) const;
  // A banner asked for and not yet loaded (or failed).
  bool IsBannerLoading(BannerSlot slot) const;
  // Whether a banner of `slot` has loaded at least once this run.
  bool HasFilledBanner(BannerSlot slot) const { return filled_[Index(slot)]; }
  // A tap on a showing banner's call to action: one log line and the
  // advertiser's address handed to the browser facility.
  void ClickBanner(BannerSlot slot);
  int LoadRequests(AdFormat format) const { return loadRequests_[Index(format)]; }

  // ---- AdsSdk.
  void SetMediationListener(MediationListener listener) override { mediation_ = std::move(listener); }
  void SetSdkKey(std::string_view key) override { sdkKey_ = key; }
  void InitializeMediation() override;
  void LoadAd(AdFormat format, std::string_view adUnitId) override;
  bool IsAdReady(AdFormat format, std::string_view adUnitId) const override;
  void ShowAd(AdFormat format, std::string_view adUnitId) override;
  void ShowConsentFlow(std::function<void(std::optional<std::string>)> done) override;
  bool IsNetworkReachable() const override { return settings.mode != SimulatedAdsMode::Offline; }
  void SetBannerListener(BannerListener listener) override { banner_ = std::move(listener); }
  void InitializeBannerNetwork() override;
  void CreateBanner(BannerSlot slot, std::string_view adUnitId) override;
  void LoadBanner(BannerSlot slot, const std::map<std::string, std::string>& extras) override;
  void ShowBanner(BannerSlot slot) override;
  void HideBanner(BannerSlot slot) override;
  void DestroyBanner(BannerSlot slot) override;
  float BannerHeightInPixels(BannerSlot slot) const override;
  nlohmann::json DescribeScreen() const override;

  void Update() override;

 private:
  struct Fullscreen {
    bool loading = false;
    float timer = 0;
    bool ready = false;
    std::string unit;
  };
  struct Banner {
    bool exists = false;
    bool loading = false;
    float timer = 0;
    bool loaded = false;
    bool shown = false;
    bool paid = false;
    std::string unit;
  };
  static size_t Index(AdFormat f) { return static_cast<size_t>(f); }
  static size_t Index(BannerSlot s) { return static_cast<size_t>(s); }
  AdInfo Info(AdFormat format) const;
  void Tick(float dt);

  MediationListener mediation_;
  BannerListener banner_;
  std::string sdkKey_;
  float mediationInitIn_ = -1;
  float bannerInitIn_ = -1;
  std::array<Fullscreen, 3> ads_{};
  std::array<int, 3> loadRequests_{};
  std::array<Banner, 2> banners_{};
  std::array<bool, 2> filled_{};
  std::optional<AdFormat> showing_;
  float secondsLeft_ = 0;
  float closeIn_ = 0;
  bool rewardGranted_ = false;
  std::function<void(std::optional<std::string>)> consentDone_;
};

}  // namespace ws
