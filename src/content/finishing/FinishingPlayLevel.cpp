/*
 * Plays a single finishing step in endless rounds. NextState ends the step and starts a wait,
 * after which ReplayAfter cuts the piece afresh and starts the step again. Dump and AddTo add the
 * piece's edge to what is reported of the step.
 */
#include "content/finishing/FinishingPlayLevel.h"

#include "engine/StateHash.h"
#include "geometry/PolygonExtension.h"
#include "paint/RenderTextureUtility.h"
#include "services/AudioUtils.h"
#include "woodturning/WoodShapeController.h"

namespace ws {

void FinishingPlayLevel::Initiate() {
  SetSteps({step});
  InitializeSteps();
}

void FinishingPlayLevel::NextState() {
  StepBase* current = CurrentStep();
  // A step already completed is passed over, so pressing done during the wait does not start a
  // second replay.
  if (!current || current->isCompleted) return;
  current->End();
  AudioUtils::PlayLevelCompleted();
  StartCoroutine(ReplayAfter(replayDelay));
}

Routine FinishingPlayLevel::ReplayAfter(float seconds) {
  co_await WaitSeconds{seconds};
  // Cut before the start, so the new round begins on the target's full profile.
  if (wood && target) wood->SetPolygon(PolygonExtension::ToPolygon(target->points));
  StartLevel();
}

void FinishingPlayLevel::ResetState() {
  const StepBase* current = CurrentStep();
  if (current && !current->isCompleted && resetStep) resetStep();
}

void FinishingPlayLevel::Release() {
  ReleaseSteps();
  // Goes through the addresses of the members, so each can be set to null once its texture is
  // released.
  for (RenderTexture** rt : {&targetPaintTexture, &renderPassTempTexture, &targetCachedTexture}) {
    RenderTextureUtility::ReleaseRenderTexture(*rt);
    *rt = nullptr;
  }
}

nlohmann::ordered_json FinishingPlayLevel::Dump() const {
  nlohmann::ordered_json d;
  d["mode"] = "woodturning";
  d.update(LevelHandler::Dump());
  if (wood) {
    auto edge = nlohmann::ordered_json::array();
    for (const Vector2& p : wood->Edge()) edge.push_back({p.x, p.y});
    d["edge"] = std::move(edge);
  }
  return d;
}

void FinishingPlayLevel::AddTo(StateHash& hash) const {
  AddStepTo(hash);
  // Hashed first, so no piece at all differs from a piece with an empty edge.
  hash.AddValue(wood != nullptr);
  if (wood) hash.AddValues(std::span<const Vector2>(wood->Edge()));
}

}  // namespace ws
