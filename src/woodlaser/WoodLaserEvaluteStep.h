#pragma once
// The last step of a woodlaser level: scores the cut board against the
// level's outline, shows it (its shadows and decorations laid on while it
// faces away during the flip) and opens the level-complete screen.
#include <functional>
#include <memory>

#include "board/BoardEvaluateStep.h"

namespace ws {

class LevelProperty;

class WoodLaserEvaluteStep : public BoardEvaluateStep {
 public:
  // How far toward the far side the board moves as it lifts.
  static constexpr float kLiftDepth = 5;

  // The level's target; set by the level handler at level start.
  std::shared_ptr<const LevelProperty> level;
  // The spray step's shadow-and-decoration pass, set by the level; run once a show.
  std::function<void()> applyShadowAndDecor;
  // The score of the last Begin, percent; below 0 before.
  float accuracy = -1;

  // The cut board against the level's outline, percent (BoardAccuracy); 0 without a board or level.
  float CalculateAccuracy() const;

 protected:
  const char* ModeName() const override { return "woodlaser"; }
  float LiftDepth() const override { return kLiftDepth; }
  float ShownAccuracy() const override { return accuracy < 0 ? 0 : accuracy; }
  void OnShowBegin() override;
  void OnFacingAway() override;
  Routine BeforeScreen() override;
};

}  // namespace ws
