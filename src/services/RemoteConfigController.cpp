/*
 * Moves sixteen tuning values between built-in defaults, stored settings and the remote service,
 * with static fields holding the ones in force. Two key tables drive the loading, saving, dumping
 * and remote reading of the numbers, while the one text value is handled by hand beside them.
 * Initialize loads the cache, gives it to the service as defaults and starts a fetch. The outcome
 * goes through a queue that Update drains into FetchComplete, which on success activates, copies
 * and stores the new values before telling listeners.
 */
#include "services/RemoteConfigController.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/Log.h"
#include "engine/StoredSettings.h"
#include "engine/Time.h"

namespace ws {
namespace {

using RC = RemoteConfigController;

// Ties one key, used both in the stored settings and at the service, to its static field and to
// the value ResetToDefaults puts back.
struct FloatKey {
  const char* key;
  float* value;
  float builtIn;
};
struct IntKey {
  const char* key;
  int32_t* value;
  int32_t builtIn;
};

// The built-in numbers repeat the initialisers in the header. Change both together, or
// ResetToDefaults and a new process would start from different values.
FloatKey kFloats[] = {
    {"interstitialAd_Interval", &RC::interstitialAd_Interval, 25},
    {"interstitialAdRewarded_Interval", &RC::interstitialAdRewarded_Interval, 20},
    {"collapsibleBannerAd_Interval", &RC::collapsibleBannerAd_Interval, 15},
};
IntKey kInts[] = {
    {"levelShowInterOnSelectChisel", &RC::levelShowInterOnSelectChisel, 2},
    {"levelShowInterOnSelectColor", &RC::levelShowInterOnSelectColor, 2},
    {"minLevelShowAd", &RC::minLevelShowAd, 1},
    {"minLevelTurningShowAd", &RC::minLevelTurningShowAd, 2},
    {"minLevelSpongeShowAd", &RC::minLevelSpongeShowAd, 1},
    {"minLevelColorShowAd", &RC::minLevelColorShowAd, 2},
    {"minLevelPatternShowAd", &RC::minLevelPatternShowAd, 2},
    {"minLevelDecalResetShowAd", &RC::minLevelDecalResetShowAd, 1},
    {"minLevelTurningResetShowAd", &RC::minLevelTurningResetShowAd, 2},
    {"minLevelSpongeResetShowAd", &RC::minLevelSpongeResetShowAd, 2},
    {"minLevelColorResetShowAd", &RC::minLevelColorResetShowAd, 2},
    {"minLevelPatternResetShowAd", &RC::minLevelPatternResetShowAd, 2},
};
constexpr const char* kRateKey = "showRateLevelData";
constexpr const char* kRateBuiltIn = "2|5|9|15|25";

// A whole 32-bit number with optional sign and blanks around it.
std::optional<int32_t> ParseLevel(std::string_view piece) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!piece.empty() && blank(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && blank(piece.back())) piece.remove_suffix(1);
  // std::from_chars takes a minus but no plus, so a plus is dropped here, and only before a digit:
  // "+5" gives 5, while "+-5" keeps its plus and is rejected.
  if (piece.size() > 1 && piece.front() == '+' && piece[1] >= '0' && piece[1] <= '9') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // Trailing characters and overflow both reject the piece, so "5a" and "2147483648" give no
  // level.
  if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

}  // namespace

RemoteConfigController::RemoteConfigController(std::unique_ptr<RemoteConfigBackend> backend)
    : backend_(std::move(backend)) {}

// Initialize hands over the defaults only once, so a service set after it would never receive
// them.
void RemoteConfigController::SetBackend(std::unique_ptr<RemoteConfigBackend> backend) {
  backend_ = std::move(backend);
}

// Changes only the fields; the stored settings keep their values until SaveData runs.
void RemoteConfigController::ResetToDefaults() {
  for (auto& f : kFloats) *f.value = f.builtIn;
  for (auto& i : kInts) *i.value = i.builtIn;
  showRateLevelData = kRateBuiltIn;
  GetShowRateLevels();
}

void RemoteConfigController::LoadData() {
  StoredSettings& store = StoredSettings::Current();
  for (auto& f : kFloats) *f.value = store.GetFloat(f.key, *f.value);
  for (auto& i : kInts) *i.value = store.GetInt(i.key, *i.value);
  showRateLevelData = store.GetString(kRateKey, showRateLevelData);
  // The parsed list does not follow the text by itself, so each method that assigns the text
  // parses it again.
  GetShowRateLevels();
}

void RemoteConfigController::SaveData() {
  StoredSettings& store = StoredSettings::Current();
  for (auto& f : kFloats) store.SetFloat(f.key, *f.value);
  for (auto& i : kInts) store.SetInt(i.key, *i.value);
  store.SetString(kRateKey, showRateLevelData);
}

// Pieces that are not whole numbers are skipped, and order and duplicates are kept: "2| 5 |x|"
// splits into "2", " 5 ", "x" and an empty piece, and leaves 2 and 5.
void RemoteConfigController::GetShowRateLevels() {
  showRateLevels.clear();
  std::string_view rest = showRateLevelData;
  while (true) {
    const size_t bar = rest.find('|');
    if (auto level = ParseLevel(rest.substr(0, bar))) showRateLevels.push_back(*level);
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
}

std::map<std::string, RemoteConfigValue> RemoteConfigController::CurrentValues() {
  std::map<std::string, RemoteConfigValue> values;
  // The casts pick the variant's alternative: double for float keys, 64-bit for integer keys.
  for (auto& f : kFloats) values.emplace(f.key, static_cast<double>(*f.value));
  for (auto& i : kInts) values.emplace(i.key, static_cast<int64_t>(*i.value));
  values.emplace(kRateKey, showRateLevelData);
  return values;
}

nlohmann::json RemoteConfigController::DumpValues() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& f : kFloats) j[f.key] = *f.value;
  for (auto& i : kInts) j[i.key] = *i.value;
  j[kRateKey] = showRateLevelData;
  return j;
}

void RemoteConfigController::Initialize() {
  if (initialized_) {
    log::warn("RemoteConfig: Initialize called twice; ignored");
    return;
  }
  initialized_ = true;
  // Must come before SetDefaults, because CurrentValues reads the fields that this fills.
  LoadData();
  // The cache, not the built-in values, is what the service falls back on.
  if (backend_) backend_->SetDefaults(CurrentValues());
  log::info("RemoteConfig configured and ready!");
  FetchDataAsync();
}

void RemoteConfigController::FetchDataAsync() {
  log::info("Fetching data...");
  // The callback holds the queue weakly, so a service that answers after this component is gone
  // finds nothing to post to and does nothing.
  std::weak_ptr<MainThreadQueue> queue = notices_;
  auto done = [queue, this](RemoteFetchTaskOutcome outcome) {
    // `this` is only touched when the queue is drained, by this very component.
    if (auto q = queue.lock()) q->Post([this, outcome] { FetchComplete(outcome); });
  };
  if (!backend_) {
    log::warn("RemoteConfig: no service; fetch failed");
    // Even this immediate failure is only queued, so listeners hear of it from Update and not from
    // inside FetchDataAsync.
    done(RemoteFetchTaskOutcome::Faulted);
    return;
  }
  backend_->FetchAsync(0.0, std::move(done));
}

// The task outcome only selects a log line; what happens next depends on the status the service
// reports.
void RemoteConfigController::FetchComplete(RemoteFetchTaskOutcome task) {
  if (task == RemoteFetchTaskOutcome::Canceled)
    log::info("Fetch canceled.");
  else if (task == RemoteFetchTaskOutcome::Faulted)
    log::info("Fetch encountered an error.");
  else
    log::info("Fetch completed successfully!");

  RemoteConfigInfo info;
  if (backend_) {
    info = backend_->Info();
  } else {
    // Without a service the status is always Failure, which is why the Success case can use
    // backend_ unchecked.
    info.lastFetchStatus = LastFetchStatus::Failure;
    info.lastFetchFailureReason = FetchFailureReason::Error;
  }
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
      // Activation has to precede RefrectProperties, which reads active values; the event comes
      // last so that listeners see the new ones.
      backend_->ActivateFetched();
      log::info("Remote data loaded and ready (last fetch time {}). {}", info.fetchTime.ToInvariantString(),
                Time::frameCount);
      RefrectProperties();
      OnFetchCompleted.Invoke(true);
      break;
    case LastFetchStatus::Failure:
      switch (info.lastFetchFailureReason) {
        case FetchFailureReason::Throttled:
          log::info("Fetch throttled until {} {}", info.throttledEndTime.ToInvariantString(), Time::frameCount);
          break;
        case FetchFailureReason::Error:
          log::info("Fetch failed for unknown reason {}", Time::frameCount);
          break;
        case FetchFailureReason::Unknown:
          break;
      }
      OnFetchCompleted.Invoke(false);
      break;
    case LastFetchStatus::Pending:
      log::info("Latest Fetch call still pending. {}", Time::frameCount);
      OnFetchCompleted.Invoke(false);
      break;
    case LastFetchStatus::None:
      break;
  }
}

// Copies the service's active values into the fields. A float key that arrives as 1e39 or NaN
// keeps its old value, while an integer key of 4294967301 becomes 5.
void RemoteConfigController::RefrectProperties() {
  if (!backend_) return;
  for (auto& f : kFloats) {
    const double v = backend_->GetDouble(f.key);
    // Narrowing a value beyond float range is undefined; such a value keeps the one in force.
    if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
      *f.value = static_cast<float>(v);
    else
      log::warn("remote config: '{}' = {} is out of range; {} kept", f.key, v, *f.value);
  }
  showRateLevelData = backend_->GetString(kRateKey);
  // Narrowing keeps the low 32 bits.
  for (auto& i : kInts) *i.value = static_cast<int32_t>(backend_->GetLong(i.key));
  GetShowRateLevels();
  // Stored at once, so the next LoadData starts from these values even if no later fetch succeeds.
  SaveData();
  isDataFetched = true;
}

void RemoteConfigController::Update() { notices_->Drain(); }

void RemoteConfigController::OnDestroy() {
  SingletonComponent::OnDestroy();
  // Drops completions already queued, since each holds a plain pointer to this component.
  notices_->Clear();
}

}  // namespace ws
