#pragma once
// Short notices for the player ("CHECK YOUR INTERNET" ...). The services only
// raise them; whoever draws the notification banner sets the sink.
#include <functional>
#include <string>

namespace ws {

class Notice {
 public:
  using Sink = std::function<void(const std::string&)>;
  // Where notices go from now on; an empty sink drops them (logged only).
  static void SetSink(Sink sink);
  // Shows `text` through the sink; main thread only.
  static void Show(const std::string& text);
};

}  // namespace ws
