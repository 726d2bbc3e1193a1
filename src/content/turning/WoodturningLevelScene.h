#pragma once
// The whole woodturning level in the workshop: the cut, sanding, spray,
// pattern and decal steps, each with its screen, the evaluation with the
// level-complete screen, and the level handler over them. What `--play
// woodturning` plays, one level after another; without its finishing steps,
// the lathe alone (`--play turning`): the cut, then the evaluation.
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "level/LevelLoop.h"
#include "woodturning/PatternTemplate.h"

namespace ws {

class WoodturningLevelHandler;

struct WoodturningLevelConfig {
  std::string assetsDir;
  std::string dataDir;
  std::shared_ptr<const PatternTemplate> target;
  int maxReward = 300;
  // The sanding, spray, pattern and decal steps between the cut and the evaluation.
  bool finishing = true;
};

class WoodturningLevelScene {
 public:
  // Builds one level's objects, the handler not yet initiated (the game flow
  // initiates it, hands it its input and starts it); nullptr (logged) when a
  // part cannot be built.
  static WoodturningLevelHandler* Create(Scene& scene, const std::string& assetsDir, const std::string& dataDir,
                                         bool finishing = true);
  // Create, Initiate, the input, StartLevel: a level playing `config.target`.
  static WoodturningLevelHandler* Build(Scene& scene, const WoodturningLevelConfig& config);
  // The cut screen's title for the level's piece; call once the input is set.
  static void ShowTitle(WoodturningLevelHandler& handler);
};

// Plays the shipped pieces' levels one after another (`--play woodturning`;
// without the finishing steps `--play turning`), a LevelLoop. From launch the
// game flow plays the levels instead.
class WoodturningLevelLoop : public LevelLoop {
 public:
  std::string assetsDir;
  std::string dataDir;
  // A target file to play every level instead of the shipped pieces; may be empty.
  std::string targetPath;
  // Levels with the finishing steps (else the lathe alone).
  bool finishing = true;

 protected:
  // The level of the shipped piece `index` (or of the target file).
  LevelHandler* Build(int index) override;
};

}  // namespace ws
