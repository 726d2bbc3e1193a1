/*
 * Scores the cut board once as the show begins and keeps the result in accuracy, so the screen and
 * the level's dump read the same number without measuring again.
 */
#include "woodlaser/WoodLaserEvaluteStep.h"

#include "board/BoardAccuracy.h"
#include "board/DestructibleTerrain.h"
#include "board/LevelProperty.h"
#include "engine/Log.h"

namespace ws {

float WoodLaserEvaluteStep::CalculateAccuracy() const {
  if (!wood || !level) {
    log::error("The laser's evaluation has no {}; it scores 0", wood ? "level" : "board");
    return 0;
  }
  return BoardAccuracy::CalculateAccuracy(wood->GetPolygonData(), {wood->width, wood->height}, *level);
}

void WoodLaserEvaluteStep::OnShowBegin() {
  accuracy = CalculateAccuracy();
  log::info("board {} scored {:.1f}%", level ? level->id : std::string("?"), accuracy);
}

void WoodLaserEvaluteStep::OnFacingAway() {
  // The pass is optional; unset, the board turns without it.
  if (applyShadowAndDecor) applyShadowAndDecor();
}

Routine WoodLaserEvaluteStep::BeforeScreen() { co_await WaitSeconds{1.5f}; }

}  // namespace ws
