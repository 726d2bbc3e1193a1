#pragma once
// The whole woodlaser level on the board stage: the cut step with its laser head,
// guide line, embers, hum and screen, the spray step (BoardPaintBuilder), the
// evaluation (BoardEvaluationBuilder) and the level handler over the steps. What
// `--play woodlaser` plays, one level after another.
#include <memory>
#include <string>
#include <vector>

#include "board/LevelProperty.h"
#include "engine/Component.h"
#include "engine/Scene.h"

namespace ws {

class WoodLaserLevelHandler;

class WoodLaserLevelScene {
 public:
  // The laser's kerf: as wide as the guide line lies outside the target, so a cut
  // along the line leaves the target's edge.
  static constexpr float kKerf = 0.4f;

  // Builds one level's objects, the handler not yet initiated (the game flow
  // initiates it, hands it its level and starts it); nullptr (logged) when it cannot be built.
  static WoodLaserLevelHandler* Create(Scene& scene);
  // Create, Initiate, the level, StartLevel: a level playing `level`.
  static WoodLaserLevelHandler* Build(Scene& scene, std::shared_ptr<const LevelProperty> level, int maxReward = 300);
  // The levels a run plays: the file `levelPath` alone when given (none if it is
  // refused), else the shipped ones of `assetsDir` in name order.
  static std::vector<std::shared_ptr<const LevelProperty>> Levels(const std::string& assetsDir,
                                                                 const std::string& levelPath);
};

// Plays levels one after another: when a level is over (all its steps done, or
// left through its last screen), it is cleared and destroyed and the next is built.
class WoodLaserLevelLoop : public Component {
 public:
  std::vector<std::shared_ptr<const LevelProperty>> levels;
  int levelIndex = 0;

  // Builds the first level; false when there is none.
  bool Begin();
  void Update() override;

 private:
  bool BuildLevel();
  Handle<WoodLaserLevelHandler> level_;
  bool leaving_ = false;
  float lingered_ = 0;
};

}  // namespace ws
