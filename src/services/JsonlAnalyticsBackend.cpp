/*
 * Builds one JSON object per logging call and hands it to Append, which opens the file on first
 * use, stamps the time and writes the line. The first failure to open or write sets failed_, and
 * from then on lines are dropped without another log message.
 */
#include "services/JsonlAnalyticsBackend.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace ws {

// path_ is built from the folder_ member because the parameter has been moved from by then; this
// relies on folder_ being declared before path_.
JsonlAnalyticsBackend::JsonlAnalyticsBackend(std::filesystem::path folder, const Clock& clock,
                                             bool dependenciesAvailable)
    : folder_(std::move(folder)), path_(folder_ / "analytics.jsonl"), clock_(clock),
      dependenciesAvailable_(dependenciesAvailable) {}

void JsonlAnalyticsBackend::CheckDependencies(std::function<void(DependencyStatus)> done) {
  if (done) done(dependenciesAvailable_ ? DependencyStatus::Available : DependencyStatus::UnavailableMissing);
}

template <class J>
void JsonlAnalyticsBackend::Append(J& line) {
  if (failed_ || !dependenciesAvailable_) return;
  std::string error;
  if (!out_) {
    // ec is not looked at: the open that follows decides whether logging can go on.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    out_ = SafeFile::Append(path_, error);
    if (!out_) {
      // One line, then the game goes on without analytics.
      log::error("analytics: cannot write {}: it {}; events are dropped", path_.string(), error);
      failed_ = true;
      return;
    }
  }
  line["time"] = clock_.Now().ToInvariantString();
  line["realtime"] = clock_.RealtimeSinceStartup();
  // The replace handler substitutes invalid UTF-8 in a name or value; the default handler would
  // throw from dump.
  if (!out_->Put(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n', error)) {
    log::error("analytics: cannot write {}: it {}; events are dropped", path_.string(), error);
    failed_ = true;
    out_.reset();
  }
}

void JsonlAnalyticsBackend::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Visiting keeps each value's own JSON type, and a repeated name keeps the last value.
  for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  nlohmann::ordered_json line;
  line["event"] = name;
  line["params"] = std::move(params);
  Append(line);
}

void JsonlAnalyticsBackend::SetUserId(std::string_view userId) {
  nlohmann::ordered_json line;
  line["userId"] = userId;
  Append(line);
}

void JsonlAnalyticsBackend::SetUserProperty(std::string_view key, std::string_view value) {
  nlohmann::ordered_json line;
  line["userProperty"] = key;
  line["value"] = value;
  Append(line);
}

}  // namespace ws
