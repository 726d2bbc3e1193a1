#pragma once
// The two bottom banners through the advert network used directly: the
// adaptive banner that stays up, and the collapsible banner shown now and then.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/AdsSdk.h"
#include "services/AdsSettings.h"
#include "services/MainThreadQueue.h"
#include "util/SingletonComponent.h"

namespace ws {

class DirectAdsManager : public SingletonComponent<DirectAdsManager> {
 public:
  // Real seconds from the network's start to the first collapsible load.
  static constexpr float kFirstCollapsibleDelay = 5;
  // Real seconds a shown collapsible banner stays before it is reloaded (and taken away).
  static constexpr float kCollapsibleReloadDelay = 3;
  // Real seconds before trying the next id of a chain.
  static constexpr float kNextIdDelay = 1;

  // The ids of one banner kind, tried from the last down to the first.
  struct BannerIdChain {
    std::vector<std::string> ids;
    int index = 0;
    void Reset() { index = ids.empty() ? 0 : static_cast<int>(ids.size()) - 1; }
    const std::string& Current() const { return ids[static_cast<size_t>(index)]; }
  };

  bool isShowingBannerAd = true;
  bool doneCollapsibleBannerInterval = true;
  int adaptiveBannerRetryAttemp = 0;
  int collapsibleBannerRetryAttemp = 0;
  bool isInitialized = false;
  BannerIdChain adaptiveBannerIds;
  BannerIdChain collapsibleBannerIds;

  // The SDK (must outlive the manager) and its settings; call before Initialize.
  void Configure(AdsSdk* sdk, const AdsSettings& settings);
  // Starts the network; once it is ready the banners load.
  void Initialize();

  // Replaces the adaptive banner with a freshly loading one.
  void LoadAdaptiveBanner();
  // Replaces the collapsible banner with a freshly loading, hidden one.
  void LoadCollapsibleBanner();
  // Shows the collapsible banner if its interval has passed.
  void ShowCollapsibleBanner();
  // Shows or hides the adaptive banner, now and whenever it loads.
  void SetBannerVisibility(bool visible);
  // The adaptive banner's height in pixels, 0 while there is none.
  float GetBannerHeightInPixels(bool& bannerSizeReady) const;
  bool IsAdaptiveBannerLoaded() const { return adaptiveLoaded_; }
  bool IsCollapsibleBannerLoaded() const { return collapsibleLoaded_; }

  // The live instance when one exists; never creates one.
  static DirectAdsManager* Existing() { return IsInstanceExisting() ? Instance() : nullptr; }
  nlohmann::json Dump() const;

  void Update() override;
  void OnDestroy() override;

 private:
  void OnNetworkReady();
  void OnLoaded(BannerSlot slot);
  void OnLoadFailed(BannerSlot slot, int errorCode);
  void OnPaid(BannerSlot slot, int64_t valueMicros, const std::string& currency, const std::string& network);
  void ScheduleReload(BannerSlot slot, float seconds);
  void CancelReload(BannerSlot slot);

  AdsSdk* sdk_ = nullptr;
  bool adaptiveLoaded_ = false;
  bool collapsibleLoaded_ = false;
  bool collapsibleShowing_ = false;
  int adaptiveReloadRoutine_ = 0;
  int collapsibleReloadRoutine_ = 0;
  int collapsibleIntervalRoutine_ = 0;
  std::shared_ptr<MainThreadQueue> notices_ = std::make_shared<MainThreadQueue>();
};

}  // namespace ws
