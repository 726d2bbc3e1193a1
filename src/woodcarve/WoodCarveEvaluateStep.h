#pragma once
// The last step of a woodcarve level: the board's show, confetti, and the
// level-complete screen at 100 percent (the router always follows the outline).
#include "board/BoardEvaluateStep.h"

namespace ws {

class ToolParticles;

class WoodCarveEvaluateStep : public BoardEvaluateStep {
 public:
  static constexpr float kAccuracy = 100;
  // How far toward the far side the board moves as it lifts.
  static constexpr float kLiftDepth = 11.5f;
  static constexpr float kConfettiSeconds = 4;

  Handle<ToolParticles> confettiVfx;

 protected:
  const char* ModeName() const override { return "woodcarve"; }
  float LiftDepth() const override { return kLiftDepth; }
  float ShownAccuracy() const override { return kAccuracy; }
  Routine BeforeScreen() override;
};

}  // namespace ws
