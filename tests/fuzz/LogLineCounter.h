#pragma once
// Counts the log lines written while it lives and keeps them off the console:
// a run over a hostile suite logs a refusal per file on purpose.
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace ws::fuzz {

class LogLineCounter {
 public:
  // Logs at info and above while it lives, whatever the level was.
  LogLineCounter();
  ~LogLineCounter();
  LogLineCounter(const LogLineCounter&) = delete;
  LogLineCounter& operator=(const LogLineCounter&) = delete;

  // The lines written since the last call.
  int Take();
  // The text of the last line written, "" before any.
  std::string lastLine() const;

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
  std::vector<spdlog::sink_ptr> savedSinks_;
  spdlog::level::level_enum savedLevel_;
};

}  // namespace ws::fuzz
