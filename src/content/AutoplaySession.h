#pragma once
// The game in one headless scene for a built-in player: the process state
// reset and seeded, a phone-sized screen, the game's services and record on a
// manual clock, stepped a frame of 1/60 s at a time. It plays in the given data
// folder, or in a fresh temporary one removed as the session ends, and ends
// with the quit a player's game ends with (its save sequence runs).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "content/boardscenes/BoardLevelScene.h"
#include "content/GameModes.h"
#include "content/LevelFrames.h"
#include "engine/Clock.h"
#include "engine/MemoryStoredSettings.h"

namespace ws {

class BoardLevelHandler;
class Scene;
class ScratchFolder;

class AutoplaySession {
 public:
  static constexpr float kDt = LevelFrames::kDt;

  // `launch`: the game from its start-up, menu included; else the services
  // and record alone, for a player that builds its own levels.
  AutoplaySession(const AutoplaySetup& setup, bool launch);
  ~AutoplaySession();
  AutoplaySession(const AutoplaySession&) = delete;
  AutoplaySession& operator=(const AutoplaySession&) = delete;

  // False when there is no folder to play in (logged).
  bool ready() const { return scene_ != nullptr; }
  Scene& scene() { return *scene_; }
  // Frames stepped, and their game seconds summed a frame at a time.
  int frames() const { return frames_; }
  float seconds() const { return seconds_; }

  void Frame();
  // Frames until `done` holds, for at most `timeout` seconds; whether it held.
  bool Until(const std::function<bool()>& done, float timeout);

  // A board mode's player: `setup.levels` levels of the mode's list in turn,
  // each built by `create` and played by `play` (its figures; none, logged,
  // when it did not answer, which ends the run), then cleared and destroyed.
  // One line a level: level, id, frames, then the figures; onLevel is called
  // with each as it ends.
  using PlayBoardLevel = std::function<std::optional<nlohmann::ordered_json>(AutoplaySession&, BoardLevelHandler&)>;
  static std::vector<nlohmann::ordered_json> PlayBoardLevels(const AutoplaySetup& setup, const std::string& mode,
                                                             BoardLevelScene::Create create,
                                                             const PlayBoardLevel& play);

 private:
  std::unique_ptr<ScratchFolder> folder_;
  std::string dataDir_;
  MemoryStoredSettings memory_;
  ManualClock clock_;
  std::unique_ptr<Scene> scene_;
  int frames_ = 0;
  float seconds_ = 0;
};

}  // namespace ws
