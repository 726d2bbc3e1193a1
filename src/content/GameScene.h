#pragma once
// Builds the game's one scene: the objects every run has, wired together.
#include <string>

#include "engine/Scene.h"

namespace ws {

struct GameSceneConfig {
  std::string dataDir;
  std::string assetsDir;
  std::string remoteConfigPath;
  bool analyticsUnavailable = false;
  std::string adsMode = "normal";
  // No window: pictures are made small.
  bool headless = false;
};

class GameScene {
 public:
  // Creates the start-up objects, loads the player record and the settings,
  // starts the services.
  static void Build(Scene& scene, const GameSceneConfig& config);
};

}  // namespace ws
