#pragma once
// The sanding step played on its own (`--play sponge`): the sponge under
// the piece with its dust and rubbing sound, and the step's screen with the
// size slider, reset and done.
namespace ws {

struct FinishingSetup;
class StepBase;

class SpongePlayStep {
 public:
  // Builds the sponge, the step and its screen into the finishing stage.
  static StepBase* Build(FinishingSetup& setup);
};

}  // namespace ws
