#pragma once
// A recorded run as a file of JSON lines. The first line is the header: how
// the run was started (kind "game" or "autoplay", seed, clock, screen, mode,
// the target and remote values' texts, the data folder's snapshot). Then, in
// the order they happened: {"touch": [kind, finger, x, y]}, {"pause": bool},
// {"quit": true}, and after every frame {"frame": n, "dt": s, "state":
// "record:level:scene:paint"}. The last line is {"end": hashes}, whose
// "frames" counts the frame lines. The header's "woodshopRecording" is the
// format's version: a recording replays only in a build of its version.
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "app/StateDigest.h"
#include "engine/Input.h"

namespace ws {

struct RecordedEntry {
  enum class Kind { Touch, Pause, Quit, Frame };
  Kind kind = Kind::Frame;
  FingerEvent touch;    // Touch
  bool paused = false;  // Pause
  int frame = 0;        // Frame: its number, length and state after it
  float dt = 0;
  StateParts state;
};

struct RunRecording {
  // 2: XXH3 state hashes (1 was FNV-1a).
  static constexpr int kVersion = 2;
  // A hundred levels of a built-in player take about 50 MB.
  static constexpr size_t kMaxFileBytes = 256u << 20;

  nlohmann::ordered_json header;
  std::vector<RecordedEntry> entries;
  nlohmann::ordered_json end;

  // Reads and checks the whole file (through the bounded reader); false with
  // the reason in `error`, naming the file and, for a bad line, its number.
  bool Load(const std::string& path, std::string& error);

  // The lines as the recorder appends them to `out`, each with its newline.
  static void AppendHeader(std::string& out, const nlohmann::ordered_json& header);
  static void AppendTouch(std::string& out, const FingerEvent& touch);
  static void AppendPause(std::string& out, bool paused);
  static void AppendQuit(std::string& out);
  static void AppendFrame(std::string& out, int frame, float dt, const StateParts& state);
  static void AppendEnd(std::string& out, const nlohmann::ordered_json& end);
};

}  // namespace ws
