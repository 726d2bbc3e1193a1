#pragma once
// A remote configuration read from a local JSON file: one object of key to
// value. Fetching reads the file; a missing or unreadable file is a failed
// fetch. A value whose JSON type does not fit its key's default is skipped.
#include <filesystem>
#include <map>

#include "services/RemoteConfigBackend.h"

namespace ws {

class Clock;

class LocalRemoteConfigBackend final : public RemoteConfigBackend {
 public:
  // Largest configuration file read; sixteen values take a few hundred bytes.
  static constexpr size_t kMaxFileBytes = 1u << 20;
  // `clock` gives the fetch time and must outlive the backend.
  LocalRemoteConfigBackend(std::filesystem::path file, const Clock& clock);

  void SetDefaults(const std::map<std::string, RemoteConfigValue>& defaults) override;
  // Reads the file at once and calls `done` before returning.
  void FetchAsync(double cacheExpirationSeconds, std::function<void(RemoteFetchTaskOutcome)> done) override;
  RemoteConfigInfo Info() const override { return info_; }
  bool ActivateFetched() override;
  double GetDouble(std::string_view key) const override;
  int64_t GetLong(std::string_view key) const override;
  std::string GetString(std::string_view key) const override;

 private:
  const RemoteConfigValue* Find(std::string_view key) const;
  // Parses `text` into fetched_; false when it is not a JSON object.
  bool Parse(const std::string& text);

  std::filesystem::path file_;
  const Clock& clock_;
  RemoteConfigInfo info_;
  std::map<std::string, RemoteConfigValue, std::less<>> defaults_;
  std::map<std::string, RemoteConfigValue, std::less<>> fetched_;
  std::map<std::string, RemoteConfigValue, std::less<>> active_;
  bool hasFetched_ = false;
};

}  // namespace ws
