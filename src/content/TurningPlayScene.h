#pragma once
// The playable lathe: the lathe's parts, its dressing, the cut step's screen
// and a level that plays the target pieces one after another.
#include <memory>
#include <string>

#include "engine/Scene.h"

namespace ws {

class TurningPlayLevel;

struct TurningPlayConfig {
  std::string assetsDir;
  std::string targetPath;  // empty: the common targets in turn
  // Initiate and start the level at once (--play); the game flow does it itself.
  bool startNow = true;
};

class TurningPlayScene {
 public:
  // Builds everything under one root object (the handler's) and starts the
  // first piece unless told not to; nullptr (logged) when the chisels or
  // targets cannot be loaded.
  static TurningPlayLevel* Build(Scene& scene, const TurningPlayConfig& config);
};

}  // namespace ws
