/*
 * Imitates an advert network with countdowns and a few flags. Load and initialisation calls only
 * record state and start a timer; Tick runs the timers down and reports the results to the
 * listeners, while ShowAd and Close report from inside the call. A full-screen advert has to be
 * loaded before it is shown, each show uses up the load, and only one can be up at a time. Banners
 * have their own slots and become visible once created, loaded and switched on, in which case Tick
 * also reports their payment.
 */
#include "services/SimulatedAdsSdk.h"

#include <algorithm>
#include <cmath>

#include "engine/Browser.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"

namespace ws {
namespace {
// US dollars per impression.
double RevenueOf(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial: return 0.012;
    case AdFormat::Rewarded: return 0.025;
    case AdFormat::AppOpen: return 0.008;
  }
  // Reached only by a value outside the enumerators.
  return 0;
}
// Millionths of a dollar, so 1500 is 0.0015 USD.
constexpr int64_t kBannerValueMicros = 1500;
// Notices come a moment after the call, never from inside it.
constexpr float kInitSeconds = 0.1f;
}  // namespace

// The match is exact and case-sensitive, and the accepted words are the ones ModeName returns.
std::optional<SimulatedAdsMode> SimulatedAdsSdk::ParseMode(std::string_view text) {
  if (text == "normal") return SimulatedAdsMode::Normal;
  if (text == "none") return SimulatedAdsMode::None;
  if (text == "offline") return SimulatedAdsMode::Offline;
  if (text == "failing") return SimulatedAdsMode::Failing;
  return std::nullopt;
}

const char* SimulatedAdsSdk::ModeName(SimulatedAdsMode mode) {
  switch (mode) {
    case SimulatedAdsMode::Normal: return "normal";
    case SimulatedAdsMode::None: return "none";
    case SimulatedAdsMode::Offline: return "offline";
    case SimulatedAdsMode::Failing: return "failing";
  }
  return "normal";
}

// The unit is the one given to the latest LoadAd of this format, and is empty before the first.
AdInfo SimulatedAdsSdk::Info(AdFormat format) const {
  return {.adUnitId = ads_[Index(format)].unit, .networkName = kNetworkName, .revenue = RevenueOf(format)};
}

void SimulatedAdsSdk::InitializeMediation() { mediationInitIn_ = kInitSeconds; }

void SimulatedAdsSdk::InitializeBannerNetwork() { bannerInitIn_ = kInitSeconds; }

// A repeated call restarts the wait and discards an advert that was already loaded. The load time
// is read here, so a later change to the settings does not affect a load under way.
void SimulatedAdsSdk::LoadAd(AdFormat format, std::string_view adUnitId) {
  Fullscreen& ad = ads_[Index(format)];
  ++loadRequests_[Index(format)];
  ad.unit = adUnitId;
  ad.ready = false;
  ad.loading = true;
  ad.timer = settings.loadSeconds;
}

// There is one advert per format, so the unit id plays no part in the answer.
bool SimulatedAdsSdk::IsAdReady(AdFormat format, std::string_view) const { return ads_[Index(format)].ready; }

void SimulatedAdsSdk::ShowAd(AdFormat format, std::string_view) {
  Fullscreen& ad = ads_[Index(format)];
  if (!ad.ready || showing_ || settings.mode == SimulatedAdsMode::Failing) {
    // A refused show also uses up the loaded advert, so the caller has to load again before
    // another try.
    ad.ready = false;
    if (mediation_.onDisplayFailed) mediation_.onDisplayFailed(format, Info(format));
    return;
  }
  ad.ready = false;
  showing_ = format;
  secondsLeft_ = settings.fullscreenSeconds;
  closeIn_ = settings.autoCloseSeconds;
  rewardGranted_ = false;
  log::info("ads (simulated): showing {} advert", AdFormatName(format));
  if (mediation_.onDisplayed) mediation_.onDisplayed(format, Info(format));
  if (mediation_.onRevenuePaid) mediation_.onRevenuePaid(format, Info(format));
}

// Closing during the countdown forfeits the reward, because Tick grants it only while the advert
// is up. RewardGranted keeps its answer until the next show.
void SimulatedAdsSdk::Close() {
  if (!showing_) return;
  const AdFormat format = *showing_;
  // Cleared before the listener runs, so that onHidden can show another loaded advert straight
  // away.
  showing_.reset();
  if (mediation_.onHidden) mediation_.onHidden(format, Info(format));
}

// The answer comes with the next Tick; a second call before then replaces the first callback,
// which is never run.
void SimulatedAdsSdk::ShowConsentFlow(std::function<void(std::optional<std::string>)> done) {
  consentDone_ = std::move(done);
}

void SimulatedAdsSdk::CreateBanner(BannerSlot slot, std::string_view adUnitId) {
  Banner& b = banners_[Index(slot)];
  // Starts the slot afresh, so a ShowBanner made before creation is forgotten.
  b = Banner{};
  b.exists = true;
  b.unit = adUnitId;
}

// Reloading hides a visible banner until the new load succeeds, and clears the paid mark so that
// the new load is paid for as well.
void SimulatedAdsSdk::LoadBanner(BannerSlot slot, const std::map<std::string, std::string>&) {
  Banner& b = banners_[Index(slot)];
  if (!b.exists) return;
  b.loading = true;
  b.loaded = false;
  b.paid = false;
  b.timer = settings.loadSeconds;
}

// Only sets a wish: a banner switched on before its load ends appears when the load succeeds.
void SimulatedAdsSdk::ShowBanner(BannerSlot slot) { banners_[Index(slot)].shown = true; }
void SimulatedAdsSdk::HideBanner(BannerSlot slot) { banners_[Index(slot)].shown = false; }
// The record behind HasFilledBanner survives this, as it covers the whole run.
void SimulatedAdsSdk::DestroyBanner(BannerSlot slot) { banners_[Index(slot)] = Banner{}; }

bool SimulatedAdsSdk::IsBannerVisible(BannerSlot slot) const {
  const Banner& b = banners_[Index(slot)];
  return b.exists && b.loaded && b.shown;
}

bool SimulatedAdsSdk::IsBannerLoading(BannerSlot slot) const {
  const Banner& b = banners_[Index(slot)];
  return b.exists && b.loading;
}

// Needs only a created banner, so the height is known before anything has loaded.
float SimulatedAdsSdk::BannerHeightInPixels(BannerSlot slot) const {
  if (!banners_[Index(slot)].exists) return 0;
  if (settings.bannerHeightPixels > 0) return settings.bannerHeightPixels;
  // An adaptive banner is about 50 points high on a 320-point-wide phone: 169
  // units of the menu's 1080-unit-wide layout, kept in proportion to the
  // menu at any window shape, and never more than 15 % of the screen's height.
  constexpr float kBannerUnits = 1080.0f * 50.0f / 320.0f;
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  const float scale = Canvas::ExpandScale({1080, 2340}, Canvas::kFingerLandscapeHeight, w, h);
  // At a scale of 1 on a screen 2340 pixels high, the smaller of 168.75 and 351 rounds to 169; at
  // 800 pixels high the limit would be 120.
  return std::round(std::min(kBannerUnits * scale, h * 0.15f));
}

void SimulatedAdsSdk::ClickBanner(BannerSlot slot) {
  if (!IsBannerVisible(slot)) return;
  log::info("ads: banner tapped, opening {}", settings.advertiserUrl);
  if (Browser* browser = Browser::Current()) browser->OpenURL(settings.advertiserUrl);
}

// Unscaled time keeps the adverts' timers independent of the game's time scale.
void SimulatedAdsSdk::Update() { Tick(Time::unscaledDeltaTime); }

void SimulatedAdsSdk::Tick(float dt) {
  const bool online = settings.mode != SimulatedAdsMode::Offline;
  const bool fills = settings.mode != SimulatedAdsMode::None && online;

  // A negative timer means idle. From 0.1, steps of 0.06 leave 0.04 and then -0.02, which fires;
  // the timer is set idle before the call so that the listener may start it again.
  if (mediationInitIn_ >= 0 && (mediationInitIn_ -= dt) <= 0) {
    mediationInitIn_ = -1;
    if (mediation_.onInitialized) mediation_.onInitialized(settings.gdprRegion);
  }
  if (bannerInitIn_ >= 0 && (bannerInitIn_ -= dt) <= 0) {
    bannerInitIn_ = -1;
    if (banner_.onInitialized) banner_.onInitialized();
  }
  if (consentDone_) {
    // Emptied before the call, so a new consent request made inside the callback is kept for the
    // next Tick.
    auto done = std::exchange(consentDone_, nullptr);
    done(online ? std::nullopt : std::optional<std::string>("NetworkError"));
  }

  for (size_t i = 0; i < ads_.size(); ++i) {
    Fullscreen& ad = ads_[i];
    if (!ad.loading || (ad.timer -= dt) > 0) continue;
    // Cleared before the listener runs; a LoadAd made from inside it would otherwise lose its
    // loading mark.
    ad.loading = false;
    const auto format = static_cast<AdFormat>(i);
    if (fills) {
      ad.ready = true;
      if (mediation_.onLoaded) mediation_.onLoaded(format, Info(format));
    } else if (mediation_.onLoadFailed) {
      mediation_.onLoadFailed(format, ad.unit, online ? kErrorNoFill : kErrorNoNetwork);
    }
  }

  for (size_t i = 0; i < banners_.size(); ++i) {
    Banner& b = banners_[i];
    const auto slot = static_cast<BannerSlot>(i);
    if (b.loading && (b.timer -= dt) <= 0) {
      b.loading = false;
      b.loaded = fills;
      if (fills) {
        filled_[i] = true;
        if (banner_.onLoaded) banner_.onLoaded(slot);
      } else if (banner_.onLoadFailed) {
        banner_.onLoadFailed(slot, online ? kErrorNoFill : kErrorNoNetwork);
      }
    }
    // A banner is paid for once per load, when it is first seen.
    if (IsBannerVisible(slot) && !b.paid) {
      b.paid = true;
      if (banner_.onPaid) banner_.onPaid(slot, kBannerValueMicros, "USD", kNetworkName);
    }
  }

  if (showing_) {
    // The reward is granted before the closing step below, so onRewardGranted comes ahead of
    // onHidden even within one Tick.
    if (secondsLeft_ > 0 && (secondsLeft_ -= dt) <= 0) {
      secondsLeft_ = 0;
      if (*showing_ == AdFormat::Rewarded && !rewardGranted_) {
        rewardGranted_ = true;
        if (mediation_.onRewardGranted) mediation_.onRewardGranted(Info(AdFormat::Rewarded));
      }
    }
    // The step that ends the countdown also counts here. With 5 and 1 seconds and steps of 0.5,
    // the tenth Tick ends the countdown and leaves 0.5, and the eleventh closes the advert.
    if (secondsLeft_ <= 0 && settings.autoCloseSeconds >= 0 && (closeIn_ -= dt) <= 0) Close();
  }
}

nlohmann::json SimulatedAdsSdk::DescribeScreen() const {
  nlohmann::json j;
  j["mode"] = ModeName(settings.mode);
  if (showing_)
    j["fullscreen"] = {{"format", AdFormatName(*showing_)},
                       {"secondsLeft", FullscreenSecondsLeft()},
                       {"rewardGranted", rewardGranted_}};
  else
    j["fullscreen"] = nullptr;
  j["bannerAdaptive"] = IsBannerVisible(BannerSlot::Adaptive);
  j["bannerCollapsible"] = IsBannerVisible(BannerSlot::Collapsible);
  // Reported even while the adaptive banner is hidden, and 0 until it is created.
  j["bannerHeight"] = BannerHeightInPixels(BannerSlot::Adaptive);
  return j;
}

}  // namespace ws
