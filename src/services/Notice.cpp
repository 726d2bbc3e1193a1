/*
 * Logs each notice, then passes it to one process-wide sink, which starts empty and is skipped
 * while empty.
 */
#include "services/Notice.h"

#include "engine/Log.h"

namespace ws {
namespace {
Notice::Sink& CurrentSink() {
  static Notice::Sink sink;
  return sink;
}
}  // namespace

void Notice::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void Notice::Show(const std::string& text) {
  log::info("notice: {}", text);
  if (auto& sink = CurrentSink()) sink(text);
}

}  // namespace ws
