#pragma once
// An analytics sink that appends one JSON object per line to analytics.jsonl
// in a folder: {"event": name, "params": {...}, "time": local date-time,
// "realtime": seconds since start}. User ids and properties get lines of their own.
// A link, pipe or folder at that name is refused with one log line (events are dropped).
#include <filesystem>
#include <optional>

#include "engine/SafeFile.h"
#include "services/AnalyticsBackend.h"

namespace ws {

class Clock;

class JsonlAnalyticsBackend final : public AnalyticsBackend {
 public:
  // `clock` stamps the lines and must outlive the backend. With
  // `dependenciesAvailable` false the dependency check fails (nothing is written).
  JsonlAnalyticsBackend(std::filesystem::path folder, const Clock& clock, bool dependenciesAvailable = true);

  // Answers at once.
  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
  void SetUserId(std::string_view userId) override;
  void SetUserProperty(std::string_view key, std::string_view value) override;

  // The file written to.
  const std::filesystem::path& path() const { return path_; }

 private:
  template <class J>
  void Append(J& line);

  std::filesystem::path folder_;
  std::filesystem::path path_;
  const Clock& clock_;
  bool dependenciesAvailable_;
  // Opened at the first line: a regular file only, never through a link.
  std::optional<SafeFile> out_;
  bool failed_ = false;
};

}  // namespace ws
