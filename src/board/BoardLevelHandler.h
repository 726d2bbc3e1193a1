#pragma once
// What the board modes' level handlers share: the level's board description,
// the reward, and leaving the level through its last step, the evaluation.
#include <functional>
#include <memory>

#include "board/LevelProperty.h"
#include "level/LevelHandler.h"

namespace ws {

class BoardLevelHandler : public LevelHandler {
 public:
  // The level's board; set by the game flow before StartLevel.
  std::shared_ptr<const LevelProperty> levelProperty;
  // The most coins the level pays before the x3 advert; the game flow sets it.
  int maxReward = 300;
  // Lays the board as the level's steps before the first would leave it, for
  // a level built without them (the paint alone); set by the scene. Empty: the
  // level's own steps lay it.
  std::function<void(const LevelProperty&)> layBoard;

  void ClearLevel() override { ClearSteps(); }
  void Release() override { ReleaseSteps(); }
  // Leaves the finished level: the level's last step is its evaluation.
  void NextLevel();
  // Every step has completed.
  bool AllStepsDone() const { return stepCount > 0 && stepIndex >= stepCount; }

 protected:
  // StartLevel: the board laid for this level where the scene asks it.
  void LayBoard() {
    if (layBoard && levelProperty) layBoard(*levelProperty);
  }
};

}  // namespace ws
