#pragma once
// The whole woodcarve level on the board stage: the clean step
// (WoodCarveCleanBuilder), the cut step with its router, button, chips, sound
// and screen, the paint step (BoardPaintBuilder), the evaluation
// (BoardEvaluationBuilder) and the level handler over the steps. What
// `--play woodcarve` plays, one level after another.
#include <memory>
#include <string>
#include <vector>

#include "board/LevelProperty.h"
#include "engine/Component.h"
#include "engine/Scene.h"

namespace ws {

class WoodCarveLevelHandler;

class WoodCarveLevelScene {
 public:
  // Builds one level's objects, the handler not yet initiated (the game flow
  // initiates it, hands it its level and starts it); nullptr (logged) when it cannot be built.
  static WoodCarveLevelHandler* Create(Scene& scene);
  // Create, Initiate, the level, StartLevel: a level playing `level`.
  static WoodCarveLevelHandler* Build(Scene& scene, std::shared_ptr<const LevelProperty> level, int maxReward = 300);
  // The levels a run plays: the file `levelPath` alone when given (none if it is
  // refused), else the shipped ones of `assetsDir` in name order.
  static std::vector<std::shared_ptr<const LevelProperty>> Levels(const std::string& assetsDir,
                                                                 const std::string& levelPath);
};

// Plays levels one after another: when a level is over (all its steps done,
// or left through its last screen), it is cleared and destroyed and the next is built.
class WoodCarveLevelLoop : public Component {
 public:
  std::vector<std::shared_ptr<const LevelProperty>> levels;
  int levelIndex = 0;

  // Builds the first level; false when there is none.
  bool Begin();
  void Update() override;

 private:
  bool BuildLevel();
  Handle<WoodCarveLevelHandler> level_;
  bool leaving_ = false;
  float lingered_ = 0;
};

}  // namespace ws
