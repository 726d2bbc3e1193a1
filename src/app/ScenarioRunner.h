#pragma once
// Plays a scenario script (see docs/ARCHITECTURE.md, "Scenario scripts"):
// touches, waits, presses, checks and dumps, one frame at a time at 1/60 s.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Math.h"

namespace ws {

class GameHost;

class ScenarioRunner {
 public:
  // Largest script file read; a few hundred steps take a few kilobytes.
  static constexpr size_t kMaxScriptBytes = 4u << 20;
  // Reads and checks the script; false with the reason in `error`.
  bool Load(const std::string& path, std::string& error);
  bool LoadText(const std::string& text, std::string& error);
  // The screen size the script asks for (540 x 1170 when it names none).
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  // Whether the script names its screen.
  bool statesScreen() const { return statesScreen_; }
  // Runs every step; prints dumps and a failure line to stdout. Returns the exit status.
  int Run(GameHost& host);

  // The value at a dotted path ("userData.money", "level.edge.0") in a dump.
  static const nlohmann::ordered_json* Lookup(const nlohmann::ordered_json& root, const std::string& path);

 private:
  bool RunStep(GameHost& host, const nlohmann::json& step, std::string& why);
  void Frames(GameHost& host, int n);
  Vector2 ToPixels(const nlohmann::json& fraction) const;
  void Touch(GameHost& host, Vector2 from, Vector2 to, float seconds, bool down, bool up);

  nlohmann::json steps_;
  int width_ = 540, height_ = 1170;
  bool statesScreen_ = false;
  Vector2 finger_{0};
  bool fingerDown_ = false;
};

}  // namespace ws
