#pragma once
// The whole woodturning level in the workshop: the cut, sanding, spray,
// pattern and decal steps, each with its screen, the evaluation with the
// level-complete screen, and the level handler over them. What `--play
// woodturning` plays, one level after another.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "woodturning/PatternTemplate.h"

namespace ws {

class WoodturningLevelHandler;

struct WoodturningLevelConfig {
  std::string assetsDir;
  std::string dataDir;
  std::shared_ptr<const PatternTemplate> target;
  int maxReward = 300;
};

class WoodturningLevelScene {
 public:
  // Builds one level's objects, the handler not yet initiated (the game flow
  // initiates it, hands it its input and starts it); nullptr (logged) when a
  // part cannot be built.
  static WoodturningLevelHandler* Create(Scene& scene, const std::string& assetsDir, const std::string& dataDir);
  // Create, Initiate, the input, StartLevel: a level playing `config.target`.
  static WoodturningLevelHandler* Build(Scene& scene, const WoodturningLevelConfig& config);
  // The cut screen's title for the level's piece; call once the input is set.
  static void ShowTitle(WoodturningLevelHandler& handler);
};

// Plays levels one after another (`--play woodturning`): when a level is left,
// it is cleared and destroyed and the next target's level is built. From
// launch the game flow plays the levels instead.
class WoodturningLevelLoop : public Component {
 public:
  std::string assetsDir;
  std::string dataDir;
  // A target file to play every level instead of the shipped pieces; may be empty.
  std::string targetPath;
  int targetIndex = 0;

  // Builds the first level; false when it cannot.
  bool Begin();
  void Update() override;

 private:
  bool BuildLevel();
  Handle<WoodturningLevelHandler> level_;
  bool leaving_ = false;
};

}  // namespace ws
