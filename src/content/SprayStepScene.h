#pragma once
// The spray step built into the workshop: the step with its brush material,
// finger brush, aiming surface and rest poses, the can with its label, spray
// and hiss, and its screen (the colour bar, the mode switch, reset).
namespace ws {

class StepBase;
struct FinishingSetup;

class SprayStepScene {
 public:
  // The step, ready for its level's Initiate; nullptr when the stage lacks a piece.
  static StepBase* Build(FinishingSetup& setup);
};

}  // namespace ws
