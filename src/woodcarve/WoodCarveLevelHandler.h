#pragma once
// The woodcarve level: the board's steps in order, each with the
// interstitials in front of its screen's done and reset (one table of step
// gates, in step order). It hands the level's board description to the steps
// that read it.
#include <nlohmann/json.hpp>

#include "board/BoardLevelHandler.h"
#include "engine/Handle.h"

namespace ws {

class WoodCarveCleanStep;
class WoodCarveCutStep;
class WoodCarveSprayStep;
class WoodCarveEvaluateStep;
class WoodCarveSkinCustomization;

class WoodCarveLevelHandler : public BoardLevelHandler {
 public:
  // The first step: the dust sanded off.
  Handle<WoodCarveCleanStep> stepClean;
  Handle<WoodCarveCutStep> stepCut;
  Handle<WoodCarveSprayStep> stepSpray;
  // The last step: the show and the level-complete screen.
  Handle<WoodCarveEvaluateStep> stepEvaluate;
  Handle<WoodCarveSkinCustomization> customization;

  void Initiate() override;
  void StartLevel() override;
  // Raises OnEvalute as the evaluation begins.
  void OnStepBegin(StepBase& step) override;

  // The done control of the current step's screen, after its interstitial.
  void NextState();
  // The reset control of the current step's screen, after its interstitial.
  void ResetState();

  // Adds the mode, the level's id, the check points left to sand and the router's way left.
  nlohmann::ordered_json Dump() const override;
};

}  // namespace ws
