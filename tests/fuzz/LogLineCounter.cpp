/*
 * Puts a counting sink in place of the default logger's sinks, and hands the old sinks and level
 * back on destruction. Messages reach the sink through spdlog, while the counter's owner reads the
 * tally and the last text from it.
 */
#include "LogLineCounter.h"

#include <spdlog/sinks/base_sink.h>

#include <mutex>

namespace ws::fuzz {

class LogLineCounter::Sink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  int TakeCount() {
    // base_sink holds this same mutex_ while it calls sink_it_, so the count is not read in the
    // middle of a message.
    std::lock_guard lock(mutex_);
    return std::exchange(count_, 0);
  }
  std::string Last() {
    std::lock_guard lock(mutex_);
    return last_;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    ++count_;
    last_.assign(msg.payload.data(), msg.payload.size());
  }
  void flush_() override {}

 private:
  int count_ = 0;
  std::string last_;
};

LogLineCounter::LogLineCounter()
    : sink_(std::make_shared<Sink>()),
      savedSinks_(spdlog::default_logger()->sinks()),
      savedLevel_(spdlog::get_level()) {
  spdlog::default_logger()->sinks() = {sink_};
  spdlog::set_level(spdlog::level::info);
}

LogLineCounter::~LogLineCounter() {
  spdlog::default_logger()->sinks() = savedSinks_;
  spdlog::set_level(savedLevel_);
}

int LogLineCounter::Take() { return sink_->TakeCount(); }

std::string LogLineCounter::lastLine() const { return sink_->Last(); }

}  // namespace ws::fuzz
