#pragma once
// The remote-configuration service as the game needs it: defaults, one fetch,
// the outcome of the last fetch, activation and typed reads.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/DateTime.h"

namespace ws {

// A default or fetched value: float keys as double, integer keys as 64-bit, text.
using RemoteConfigValue = std::variant<double, int64_t, std::string>;

enum class RemoteFetchTaskOutcome { Completed, Faulted, Canceled };
enum class LastFetchStatus { None, Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Throttled, Error };

struct RemoteConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::None;
  // Only meaningful after a failure.
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unknown;
  // When a throttled service will fetch again.
  DateTime throttledEndTime;
  // When the last successful fetch happened.
  DateTime fetchTime;
};

class RemoteConfigBackend {
 public:
  virtual ~RemoteConfigBackend() = default;
  // Replaces the defaults returned for keys that were never fetched.
  virtual void SetDefaults(const std::map<std::string, RemoteConfigValue>& defaults) = 0;
  // Starts a fetch that accepts cached values no older than `cacheExpirationSeconds`
  // (0 = always from the server). `done` may run on any thread, or at once.
  virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(RemoteFetchTaskOutcome)> done) = 0;
  // The state of the last fetch.
  virtual RemoteConfigInfo Info() const = 0;
  // Makes the fetched values the ones read; returns whether anything changed.
  virtual bool ActivateFetched() = 0;
  // The active value of `key` (else its default, else 0 / ""), converted.
  virtual double GetDouble(std::string_view key) const = 0;
  virtual int64_t GetLong(std::string_view key) const = 0;
  virtual std::string GetString(std::string_view key) const = 0;
};

}  // namespace ws
