#pragma once
// A recorded run as a file of JSON lines. The first line is the header: how
// the run was started (kind "game" or "autoplay", seed, clock, screen, mode,
// the target and remote values' texts, the data folder's snapshot). Then, in
// the order they happened: {"touch": [kind, finger, x, y]}, {"pause": bool},
// {"quit": true}, and after every frame {"frame": n, "dt": s, "state":
// "record:level:scene:paint"}. The last line is {"end": hashes}.
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace ws {

struct RunRecording {
  static constexpr int kVersion = 1;

  nlohmann::ordered_json header;
  std::vector<nlohmann::ordered_json> entries;
  nlohmann::ordered_json end;

  // Writes the whole file; false (logged) when it cannot.
  bool Write(const std::string& path) const;
  // Reads and checks the file; false with the reason in `error`.
  bool Load(const std::string& path, std::string& error);
};

}  // namespace ws
