/*
 * Holds the level-complete screen back 1.75 s, with or without confetti to play.
 */
#include "woodcarve/WoodCarveEvaluateStep.h"

#include "engine/SceneObject.h"
#include "level/ToolParticles.h"

namespace ws {

Routine WoodCarveEvaluateStep::BeforeScreen() {
  co_await WaitSeconds{0.25f};
  if (ToolParticles* confetti = confettiVfx.Get()) {
    confetti->sceneObject().SetActive(true);
    confetti->Play();
    Handle<ToolParticles> shown(confetti);
    // Runs apart from the routine, so the confetti outlasts the wait below.
    Tween::DelayedCall(kConfettiSeconds, [shown] {
      if (shown) shown->sceneObject().SetActive(false);
    }).SetTarget(this);
  }
  co_await WaitSeconds{1.5f};
}

}  // namespace ws
