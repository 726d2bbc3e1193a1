#pragma once
// The woodlaser level: its steps in order from one table (each row the step and the
// interstitial positions of its finish and reset controls), the level's board
// description handed to the steps that read it, and the evaluation event.
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "board/BoardLevelHandler.h"

namespace ws {

class WoodLaserCutStep;
class WoodLaserSkinCustomization;
class WoodLaserSprayStep;
class WoodLaserEvaluteStep;

class WoodLaserLevelHandler : public BoardLevelHandler {
 public:
  Handle<WoodLaserCutStep> stepCut;
  Handle<WoodLaserSprayStep> stepSpray;
  Handle<WoodLaserSkinCustomization> customization;
  // The last step: the score, the show and the level-complete screen.
  Handle<WoodLaserEvaluteStep> stepEvaluate;

  void Initiate() override;
  void StartLevel() override;
  // Raises OnEvalute as the evaluation begins.
  void OnStepBegin(StepBase& step) override;

  // Adds the mode, the level, the cut so far and the pieces that came off.
  nlohmann::ordered_json Dump() const override;
};

}  // namespace ws
