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
#include "engine/Scene.h"

namespace ws {

class WoodCarveLevelHandler;

class WoodCarveLevelScene {
 public:
  // Builds one level's objects, the handler not yet initiated (the game flow
  // initiates it, hands it its level and starts it); nullptr (logged) when it cannot be built.
  // `paintOnly`: without the steps before the paint; the board lies cut to
  // the level's outline as the level starts (`--play carvepaint`).
  static WoodCarveLevelHandler* Create(Scene& scene, bool paintOnly = false);
  // Create, Initiate, the level, StartLevel: a level playing `level`.
  static WoodCarveLevelHandler* Build(Scene& scene, std::shared_ptr<const LevelProperty> level, int maxReward = 300);
  // The levels a run plays: the file `levelPath` alone when given (none if it is
  // refused), else the shipped ones of `assetsDir` in name order.
  static std::vector<std::shared_ptr<const LevelProperty>> Levels(const std::string& assetsDir,
                                                                 const std::string& levelPath);
};

}  // namespace ws
