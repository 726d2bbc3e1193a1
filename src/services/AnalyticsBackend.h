#pragma once
// The analytics service as the game needs it: a dependency check at start-up,
// then events with typed parameters, the user id and user properties.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ws {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

// The status as text for the log ("Available", "UnavailableMissing" ...).
const char* DependencyStatusName(DependencyStatus status);

// A parameter value: text, 64-bit integer or double.
using AnalyticsValue = std::variant<std::string, int64_t, double>;

struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;
};

class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;
  // Checks that the service can run; `done` may run on any thread, or at once.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  // One event; `parameters` in the order given (may be empty).
  virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void SetUserProperty(std::string_view key, std::string_view value) = 0;
};

}  // namespace ws
