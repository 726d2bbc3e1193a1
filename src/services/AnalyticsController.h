#pragma once
// The one place that talks to the analytics service. It waits for the
// service's dependency check; until that succeeds (and forever when it
// fails) every call does nothing. Nothing is queued meanwhile.
#include <memory>
#include <string>
#include <string_view>

#include "engine/DateTime.h"
#include "engine/Event.h"
#include "services/AnalyticsBackend.h"
#include "services/MainThreadQueue.h"
#include "util/SingletonComponent.h"

namespace ws {

class AnalyticsController : public SingletonComponent<AnalyticsController> {
 public:
  // Level events are sent for levels up to this one.
  static constexpr int kMaxLoggedLevel = 50;

  // True once the service is usable; never false again.
  bool analyticsIsReady = false;
  // Raised on the main thread when the service becomes ready.
  Callback<> OnAnalyticsReady;

  // Without a backend the controller never becomes ready.
  explicit AnalyticsController(std::unique_ptr<AnalyticsBackend> backend = nullptr);

  // Registers the instance and asks the service to check its dependencies.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool IsReady() const { return analyticsIsReady; }
  // An event without parameters; returns whether it was sent.
  bool LogEvent(std::string_view name);
  // An event with typed parameters, in order; returns whether it was sent.
  bool LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters);
  void SetUserId(std::string_view userId);
  void SetUserProperty(std::string_view key, std::string_view value);
  // "<mode>_begin_lv_005" then "level_begin" {mode, level} (or "_end"); nothing above level 50.
  void LogEventLevel(std::string_view mode, int level, bool start);
  // "ad_impr" {position, ad_format, currency, value}.
  void LogEventAdsImpression(std::string_view position, std::string_view ad_format, double revenue,
                             std::string_view currency);
  // "ad_paid" {position, ad_unit, ad_format, ad_network, currency, value}.
  void LogEventAdsRevenue(std::string_view position, std::string_view ad_unit, std::string_view ad_network,
                          std::string_view ad_format, double revenue, std::string_view currency);

  // The level as sent in event names: 5 -> "005", 25 -> "025".
  static std::string PadLevel(int level);
  // The "first_open_date" text: `utcNow` + 7 hours as yyyyMMdd.
  static std::string FirstOpenDateText(DateTime utcNow);

  // The live instance when one exists; never creates one (for callers that
  // only report and must not build a controller as a side effect).
  static AnalyticsController* Existing();

 private:
  void OnDependencies(DependencyStatus status);

  std::unique_ptr<AnalyticsBackend> backend_;
  // Shared so a late dependency answer finds out that we are gone.
  std::shared_ptr<MainThreadQueue> notices_ = std::make_shared<MainThreadQueue>();
};

}  // namespace ws
