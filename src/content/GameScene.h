#pragma once
// Builds the game's one scene: the objects every run has, wired together.
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "menu/PlayableMode.h"

namespace ws {

struct GameSceneConfig {
  std::string dataDir;
  std::string assetsDir;
  std::string remoteConfigPath;
  bool analyticsUnavailable = false;
  std::string adsMode = "normal";
  // No window: pictures are made small.
  bool headless = false;
  // The frames run on the run's own clock (a script, a replay, a recording):
  // the loading then takes as many frames on any machine, so without worker
  // threads it runs in one go instead of a few milliseconds a frame.
  bool clockedFrames = false;
  // The game from launch (loading screen, menu, game flow); otherwise the
  // caller opens a mode itself.
  bool launch = false;
  // The menu's modes; empty: those of the mode table.
  std::vector<PlayableMode> modes;
  std::string appVersion;
};

class GameScene {
 public:
  // Creates the start-up objects, loads the player record and the settings,
  // starts the services; from launch, the game flow does the last two in its
  // start-up order.
  static void Build(Scene& scene, const GameSceneConfig& config);
};

}  // namespace ws
