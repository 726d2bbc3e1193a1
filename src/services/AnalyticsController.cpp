/*
 * Holds back calls to the analytics backend until its dependency check succeeds. Awake starts the
 * check, the answer is posted to a queue, Update drains that queue, and OnDependencies then sets
 * analyticsIsReady and tells the listeners. The senders test this flag and drop what comes
 * earlier, so early events are lost rather than delayed. The level and advert methods build names
 * and parameters and send them through LogEvent.
 */
#include "services/AnalyticsController.h"

#include "engine/Log.h"

namespace ws {

AnalyticsController::AnalyticsController(std::unique_ptr<AnalyticsBackend> backend) : backend_(std::move(backend)) {}

AnalyticsController* AnalyticsController::Existing() { return IsInstanceExisting() ? Instance() : nullptr; }

void AnalyticsController::Awake() {
  SingletonComponent::Awake();
  if (instance.Get() != this) return;  // a second copy, going away
  if (!backend_) {
    log::error("analytics: no service; events are dropped");
    return;
  }
  // The answer may come on another thread or after this object is gone. The callback therefore
  // holds the queue weakly, and `this` is used only by calls that this object's own Update runs.
  std::weak_ptr<MainThreadQueue> queue = notices_;
  backend_->CheckDependencies([queue, this](DependencyStatus status) {
    if (auto q = queue.lock()) q->Post([this, status] { OnDependencies(status); });
  });
}

void AnalyticsController::OnDependencies(DependencyStatus status) {
  if (analyticsIsReady) return;
  if (status != DependencyStatus::Available) {
    log::error("Could not resolve all analytics dependencies: {}", DependencyStatusName(status));
    return;
  }
  // Set before the listeners run, so that they can already send events.
  analyticsIsReady = true;
  OnAnalyticsReady.Invoke();
}

void AnalyticsController::Update() { notices_->Drain(); }

void AnalyticsController::OnDestroy() {
  SingletonComponent::OnDestroy();
  // Drops an answer still waiting, as it points at this object.
  notices_->Clear();
}

bool AnalyticsController::LogEvent(std::string_view name) { return LogEvent(name, {}); }

bool AnalyticsController::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  if (!analyticsIsReady || !backend_) return false;
  backend_->LogEvent(name, parameters);
  return true;
}

void AnalyticsController::SetUserId(std::string_view userId) {
  if (analyticsIsReady && backend_) backend_->SetUserId(userId);
}

void AnalyticsController::SetUserProperty(std::string_view key, std::string_view value) {
  if (analyticsIsReady && backend_) backend_->SetUserProperty(key, value);
}

std::string AnalyticsController::PadLevel(int level) {
  return (level <= 9 ? "00" : "0") + std::to_string(level);
}

void AnalyticsController::LogEventLevel(std::string_view mode, int level, bool start) {
  if (!analyticsIsReady || level > kMaxLoggedLevel) return;
  const char* phase = start ? "_begin" : "_end";
  // For mode "m", level 12 and start false, the names are "m_end_lv_012" here and "level_end"
  // below.
  LogEvent(fmt::format("{}{}_lv_{}", mode, phase, PadLevel(level)));
  const AnalyticsParameter params[] = {
      {"mode", std::string(mode)},
      {"level", static_cast<int64_t>(level)},
  };
  LogEvent(fmt::format("level{}", phase), params);
}

void AnalyticsController::LogEventAdsImpression(std::string_view position, std::string_view ad_format,
                                                double revenue, std::string_view currency) {
  // Tested here as well as in LogEvent, so that the info line below is not written while events
  // are being dropped.
  if (!analyticsIsReady) return;
  const AnalyticsParameter params[] = {
      {"position", std::string(position)},
      {"ad_format", std::string(ad_format)},
      {"currency", std::string(currency)},
      {"value", revenue},
  };
  LogEvent("ad_impr", params);
  log::info("{}|{}|{}", position, ad_format, revenue);
}

void AnalyticsController::LogEventAdsRevenue(std::string_view position, std::string_view ad_unit,
                                             std::string_view ad_network, std::string_view ad_format,
                                             double revenue, std::string_view currency) {
  const AnalyticsParameter params[] = {
      {"position", std::string(position)},
      {"ad_unit", std::string(ad_unit)},
      {"ad_format", std::string(ad_format)},
      {"ad_network", std::string(ad_network)},
      {"currency", std::string(currency)},
      {"value", revenue},
  };
  LogEvent("ad_paid", params);
}

std::string AnalyticsController::FirstOpenDateText(DateTime utcNow) {
  // Shifting before the date is taken moves late UTC hours to the next day: 18:30 on 31 December
  // 2023 becomes 01:30 on 1 January, giving "20240101".
  const DateTime d = utcNow.AddSeconds(7 * 3600.0);
  return fmt::format("{:04}{:02}{:02}", d.Year(), d.Month(), d.Day());
}

}  // namespace ws
