#pragma once
// Tuning values that can change without a release: advert gaps, the levels
// from which adverts appear, the levels after which the rating prompt opens.
// Process-wide values with built-in defaults, cached in the stored settings
// under their own names, fetched once per run.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/ProcessValues.h"
#include "services/MainThreadQueue.h"
#include "services/RemoteConfigBackend.h"
#include "util/SingletonComponent.h"

namespace ws {

class RemoteConfigController : public SingletonComponent<RemoteConfigController> {
 public:
  // Seconds.
  static inline float interstitialAd_Interval = 25;
  static inline ProcessValue interstitialAd_IntervalReset_{interstitialAd_Interval};
  static inline float interstitialAdRewarded_Interval = 20;
  static inline ProcessValue interstitialAdRewarded_IntervalReset_{interstitialAdRewarded_Interval};
  static inline float collapsibleBannerAd_Interval = 15;
  static inline ProcessValue collapsibleBannerAd_IntervalReset_{collapsibleBannerAd_Interval};
  // Levels.
  static inline int32_t levelShowInterOnSelectChisel = 2;
  static inline ProcessValue levelShowInterOnSelectChiselReset_{levelShowInterOnSelectChisel};
  static inline int32_t levelShowInterOnSelectColor = 2;
  static inline ProcessValue levelShowInterOnSelectColorReset_{levelShowInterOnSelectColor};
  static inline int32_t minLevelShowAd = 1;
  static inline ProcessValue minLevelShowAdReset_{minLevelShowAd};
  static inline int32_t minLevelTurningShowAd = 2;
  static inline ProcessValue minLevelTurningShowAdReset_{minLevelTurningShowAd};
  static inline int32_t minLevelSpongeShowAd = 1;
  static inline ProcessValue minLevelSpongeShowAdReset_{minLevelSpongeShowAd};
  static inline int32_t minLevelColorShowAd = 2;
  static inline ProcessValue minLevelColorShowAdReset_{minLevelColorShowAd};
  static inline int32_t minLevelPatternShowAd = 2;
  static inline ProcessValue minLevelPatternShowAdReset_{minLevelPatternShowAd};
  static inline int32_t minLevelDecalResetShowAd = 1;
  static inline ProcessValue minLevelDecalResetShowAdReset_{minLevelDecalResetShowAd};
  static inline int32_t minLevelTurningResetShowAd = 2;
  static inline ProcessValue minLevelTurningResetShowAdReset_{minLevelTurningResetShowAd};
  static inline int32_t minLevelSpongeResetShowAd = 2;
  static inline ProcessValue minLevelSpongeResetShowAdReset_{minLevelSpongeResetShowAd};
  static inline int32_t minLevelColorResetShowAd = 2;
  static inline ProcessValue minLevelColorResetShowAdReset_{minLevelColorResetShowAd};
  static inline int32_t minLevelPatternResetShowAd = 2;
  static inline ProcessValue minLevelPatternResetShowAdReset_{minLevelPatternResetShowAd};
  // Whole numbers separated by "|".
  static inline std::string showRateLevelData = "2|5|9|15|25";
  static inline ProcessValue showRateLevelDataReset_{showRateLevelData};
  // The parse of showRateLevelData.
  static inline std::vector<int32_t> showRateLevels{2, 5, 9, 15, 25};
  static inline ProcessValue showRateLevelsReset_{showRateLevels};

  // Raised once per fetch with whether new values were taken over.
  Callback<bool> OnFetchCompleted;
  // True once a fetch has been taken over.
  bool isDataFetched = false;

  // `backend` may be null (then every fetch fails); see SetBackend.
  explicit RemoteConfigController(std::unique_ptr<RemoteConfigBackend> backend = nullptr);
  // Replaces the service; call before Initialize.
  void SetBackend(std::unique_ptr<RemoteConfigBackend> backend);
  RemoteConfigBackend* backend() const { return backend_.get(); }

  // Loads the cache, hands it to the service as its defaults, fetches. Once per run.
  void Initialize();
  // Reads every value from StoredSettings::Current(), keeping the current one when absent.
  static void LoadData();
  // Writes every value to StoredSettings::Current() (no flush).
  static void SaveData();
  // Rebuilds showRateLevels from showRateLevelData.
  static void GetShowRateLevels();
  // Reads every key from the service into the values, then caches them.
  void RefrectProperties();
  // Starts the fetch; its completion runs in a later frame.
  void FetchDataAsync();
  // The end of a fetch (main thread).
  void FetchComplete(RemoteFetchTaskOutcome task);

  // The sixteen values in force, under their keys.
  static nlohmann::json DumpValues();
  // The values the service gets as defaults: the sixteen keys as they stand now.
  static std::map<std::string, RemoteConfigValue> CurrentValues();
  // Back to the built-in defaults (a new run in tests).
  static void ResetToDefaults();

  void Update() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<RemoteConfigBackend> backend_;
  // Shared so a late completion from the service finds out that we are gone.
  std::shared_ptr<MainThreadQueue> notices_ = std::make_shared<MainThreadQueue>();
  bool initialized_ = false;
};

}  // namespace ws
