#pragma once
// The woodlaser level: its steps in order from one table (each row the step and the
// interstitial positions of its finish and reset controls), the level's board
// description handed to the steps that read it, and the evaluation event.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "level/LevelHandler.h"

namespace ws {

class LevelProperty;
class WoodLaserCutStep;
class WoodLaserEvaluteStep;

class WoodLaserLevelHandler : public LevelHandler {
 public:
  // The level's board; set by the game flow before StartLevel.
  std::shared_ptr<const LevelProperty> levelProperty;
  Handle<WoodLaserCutStep> stepCut;
  // The last step: the score, the show and the level-complete screen.
  Handle<WoodLaserEvaluteStep> stepEvaluate;
  // The most coins the level pays before the x3 advert; the game flow sets it.
  int maxReward = 300;

  void Initiate() override;
  void StartLevel() override;
  void ClearLevel() override { ClearSteps(); }
  void Release() override { ReleaseSteps(); }
  // Raises OnEvalute as the evaluation begins.
  void OnStepBegin(StepBase& step) override;
  // Leaves the finished level: the level's last step is its evaluation.
  void NextLevel();
  bool AllStepsDone() const { return stepCount > 0 && stepIndex >= stepCount; }

  // Adds the mode, the level, the cut so far and the pieces that came off.
  nlohmann::ordered_json Dump() const override;
};

}  // namespace ws
