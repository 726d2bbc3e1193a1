#pragma once
// Plays a scenario script (see docs/ARCHITECTURE.md, "Scenario scripts"):
// touches, waits, presses, checks and dumps, one frame at a time at 1/60 s.
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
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
  // The same a frame at a time (a page steps one an animation frame): runs
  // the steps that take no frame, then steps the next frame of the one under
  // way. False, with nothing stepped, once the script has ended and quit the
  // host; status() then holds the exit status.
  bool Advance(GameHost& host);
  int status() const { return status_; }

  // The value at a dotted path ("userData.money", "level.edge.0") in a dump.
  static const nlohmann::ordered_json* Lookup(const nlohmann::ordered_json& root, const std::string& path);

 private:
  // A finger's change fed before a run of frames.
  struct Frames {
    enum class Finger { None, Down, Move, Up } finger = Finger::None;
    Vector2 at{0};
    int count = 1;
  };
  // Starts a step: what takes no frame is done at once, what takes frames is queued.
  bool BeginStep(GameHost& host, const nlohmann::json& step, std::string& why);
  // An until or expect step's test: true when it holds; false with `why` when it
  // fails for good; nullopt while an until waits.
  std::optional<bool> Test(GameHost& host, std::string& why);
  void Queue(Frames::Finger finger, Vector2 at, int count);
  void Feed(const Frames& f);
  Vector2 ToPixels(const nlohmann::json& fraction) const;
  void Touch(Vector2 from, Vector2 to, float seconds, bool down, bool up);
  bool End(GameHost& host, int status);

  nlohmann::json steps_;
  size_t next_ = 0;
  // The step under way: its index, its frames to come, its condition.
  size_t current_ = 0;
  std::deque<Frames> queued_;
  const nlohmann::json* condition_ = nullptr;
  int conditionFrames_ = 0;
  bool ended_ = false;
  int status_ = 0;
  int width_ = 540, height_ = 1170;
  bool statesScreen_ = false;
  Vector2 finger_{0};
  bool fingerDown_ = false;
};

}  // namespace ws
