#pragma once
// A started advert system on a fake SDK, with a ready analytics service.
#include "ServicesTestSupport.h"
#include "services/AdsSettings.h"
#include "services/AdsUtility.h"
#include "services/AnalyticsController.h"
#include "services/DirectAdsManager.h"
#include "services/MediatedAdsManager.h"

namespace ws::test {

class AdsFixture : public ServicesFixture {
 protected:
  AdsFixture() {
    sdk.clock = &clock;
    auto& a = scene->CreateObject("analytics").AddComponent<AnalyticsController>(
        std::make_unique<FakeAnalyticsBackend>(sent, DependencyStatus::Available));
    (void)a;
    Frame();
  }
  // The managers go before the SDK they talk to.
  ~AdsFixture() override { scene.reset(); }
  // Starts both managers and lets the SDK report that it is initialised.
  void Boot(bool bannerNetwork = false) {
    AdsUtility::StartAds(&sdk, settings);
    Frame();
    sdk.Initialized();
    Frame();
    if (bannerNetwork) {
      sdk.banner.onInitialized();
      Frame();
    }
  }
  // Past the start hold with an interstitial loaded.
  void BootPastHold() {
    Boot();
    Run(10.2);
    sdk.Loaded(AdFormat::Interstitial);
    Frame();
  }
  MediatedAdsManager& mediated() { return *MediatedAdsManager::Existing(); }
  DirectAdsManager& direct() { return *DirectAdsManager::Existing(); }
  // Runs frames until `pred` holds or `seconds` pass; returns whether it held.
  template <class P>
  bool RunUntil(P pred, double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }

  FakeAdsSdk sdk;
  AdsSettings settings;
  std::shared_ptr<FakeAnalyticsBackend::Log> sent = std::make_shared<FakeAnalyticsBackend::Log>();
};

}  // namespace ws::test
