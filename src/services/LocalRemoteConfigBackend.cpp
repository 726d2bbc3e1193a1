/*
 * Serves typed configuration values from a JSON file by way of three maps. FetchAsync reads and
 * parses the file into fetched_, ActivateFetched copies that into active_, and the getters look in
 * active_ first and in defaults_ second. SetDefaults has to come before a fetch for the defaults
 * to matter in parsing, since the type of a key's default decides which JSON types are accepted
 * for it.
 */
#include "services/LocalRemoteConfigBackend.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/BoundedFile.h"
#include "engine/Clock.h"
#include "engine/Log.h"

namespace ws {
namespace {

// The value of `j` in the kind of `like`; nullopt when the JSON type does not fit.
std::optional<RemoteConfigValue> Convert(const nlohmann::json& j, const RemoteConfigValue* like) {
  // Without a default the JSON type decides: 3 becomes an int64_t and 3.0 a double, while
  // booleans, null, arrays and objects are refused.
  if (!like) {
    if (j.is_string()) return RemoteConfigValue(j.get<std::string>());
    if (j.is_number_integer()) return RemoteConfigValue(j.get<int64_t>());
    if (j.is_number_unsigned()) return RemoteConfigValue(static_cast<int64_t>(j.get<uint64_t>()));
    if (j.is_number_float()) return RemoteConfigValue(j.get<double>());
    return std::nullopt;
  }
  // A double default also takes whole numbers, so 5 in the file is stored as 5.0.
  if (std::holds_alternative<double>(*like)) {
    if (j.is_number()) return RemoteConfigValue(j.get<double>());
    return std::nullopt;
  }
  if (std::holds_alternative<int64_t>(*like)) {
    // Beyond 63 bits the bits are kept as they are; the reader narrows further.
    if (j.is_number_unsigned()) return RemoteConfigValue(static_cast<int64_t>(j.get<uint64_t>()));
    if (j.is_number_integer()) return RemoteConfigValue(j.get<int64_t>());
    // A JSON float is refused here even when it is whole, such as 5.0.
    return std::nullopt;
  }
  if (j.is_string()) return RemoteConfigValue(j.get<std::string>());
  return std::nullopt;
}

}  // namespace

LocalRemoteConfigBackend::LocalRemoteConfigBackend(std::filesystem::path file, const Clock& clock)
    : file_(std::move(file)), clock_(clock) {}

void LocalRemoteConfigBackend::SetDefaults(const std::map<std::string, RemoteConfigValue>& defaults) {
  // Replaces the whole set; values already fetched or activated keep the type they were converted
  // to.
  defaults_.clear();
  for (const auto& [k, v] : defaults) defaults_.emplace(k, v);
}

bool LocalRemoteConfigBackend::Parse(const std::string& text) {
  // With exceptions off, a syntax error comes back as a discarded value instead of a throw.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    log::warn("remote config: {} is not a JSON object; fetch failed", file_.string());
    return false;
  }
  // Cleared only once the root is known to be an object, so a malformed file leaves the previous
  // fetch intact.
  fetched_.clear();
  for (const auto& [key, value] : root.items()) {
    const auto d = defaults_.find(key);
    const RemoteConfigValue* like = d == defaults_.end() ? nullptr : &d->second;
    // A skipped key is missing from fetched_, so after activation the getters fall back to its
    // default.
    if (auto v = Convert(value, like)) {
      fetched_.insert_or_assign(key, std::move(*v));
    } else {
      log::warn("remote config: value of '{}' has the wrong type ({}); skipped", key, value.type_name());
    }
  }
  return true;
}

void LocalRemoteConfigBackend::FetchAsync(double, std::function<void(RemoteFetchTaskOutcome)> done) {
  // Failure is recorded first and overwritten only on success, so both failing branches need no
  // code for it. fetchTime then still holds the last successful fetch.
  info_.lastFetchStatus = LastFetchStatus::Failure;
  info_.lastFetchFailureReason = FetchFailureReason::Error;
  bool ok = false;
  std::string error;
  if (BoundedFile::Missing(file_)) {
    log::info("remote config: no file at {}; fetch failed", file_.string());
  } else if (auto text = BoundedFile::Read(file_, kMaxFileBytes, error)) {
    ok = Parse(*text);
  } else {
    log::warn("remote config: {} {}; fetch failed", file_.string(), error);
  }
  if (ok) {
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::Unknown;
    info_.fetchTime = clock_.Now();
    hasFetched_ = true;
  }
  if (done) done(ok ? RemoteFetchTaskOutcome::Completed : RemoteFetchTaskOutcome::Faulted);
}

bool LocalRemoteConfigBackend::ActivateFetched() {
  if (!hasFetched_) return false;
  // One fetch can be activated once; a second call before the next successful fetch returns false.
  // False also comes back when the new values equal the active ones.
  hasFetched_ = false;
  const bool changed = active_ != fetched_;
  active_ = fetched_;
  return changed;
}

const RemoteConfigValue* LocalRemoteConfigBackend::Find(std::string_view key) const {
  if (auto a = active_.find(key); a != active_.end()) return &a->second;
  if (auto d = defaults_.find(key); d != defaults_.end()) return &d->second;
  return nullptr;
}

double LocalRemoteConfigBackend::GetDouble(std::string_view key) const {
  const RemoteConfigValue* v = Find(key);
  if (!v) return 0;
  if (auto* d = std::get_if<double>(v)) return *d;
  if (auto* i = std::get_if<int64_t>(v)) return static_cast<double>(*i);
  const auto& s = std::get<std::string>(*v);
  char* end = nullptr;
  const double parsed = std::strtod(s.c_str(), &end);
  // The whole string must be a number: "1.5" gives 1.5, but "1.5x" and an empty string give 0.
  return end && *end == '\0' && !s.empty() ? parsed : 0;
}

int64_t LocalRemoteConfigBackend::GetLong(std::string_view key) const {
  const RemoteConfigValue* v = Find(key);
  if (!v) return 0;
  if (auto* i = std::get_if<int64_t>(v)) return *i;
  // The fraction is cut off, so 2.9 gives 2; NaN fails both comparisons and gives 0.
  if (auto* d = std::get_if<double>(v)) {
    // Out-of-range doubles have no integer value; 0 rather than undefined behaviour.
    return *d >= -9.2e18 && *d <= 9.2e18 ? static_cast<int64_t>(*d) : 0;
  }
  const auto& s = std::get<std::string>(*v);
  char* end = nullptr;
  const long long parsed = std::strtoll(s.c_str(), &end, 10);
  // Only a complete decimal integer counts: "12" gives 12, "12.5" gives 0.
  return end && *end == '\0' && !s.empty() ? parsed : 0;
}

std::string LocalRemoteConfigBackend::GetString(std::string_view key) const {
  const RemoteConfigValue* v = Find(key);
  if (!v) return {};
  if (auto* s = std::get_if<std::string>(v)) return *s;
  if (auto* i = std::get_if<int64_t>(v)) return std::to_string(*i);
  return fmt::format("{}", std::get<double>(*v));
}

}  // namespace ws
