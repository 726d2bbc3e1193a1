/*
 * Plays the lathe as a loop of two steps per target piece, the cut and then the evaluation.
 * Initiate registers the steps, saves the log's resting pose and makes one paint texture;
 * PlayTarget loads a target into both steps, puts the log back and restarts them. Done ends the
 * cut, and NextLevel finishes the scored piece and calls PlayTarget for the following one. The
 * steps, the wood and the targets must be assigned before Initiate and StartLevel.
 */
#include "content/turning/TurningPlayLevel.h"

#include <cctype>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/StateHash.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Text.h"
#include "paint/RenderTextureUtility.h"
#include "progress/LocalizeManager.h"
#include "woodturning/Chisel.h"
#include "woodturning/PatternContructor.h"
#include "woodturning/PieceTitle.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"
#include "woodturning/WoodturningEvaluateStep.h"
#include "woodturning/WoodturningSkinCustomization.h"

namespace ws {

std::string TurningPlayLevel::Title(const std::string& id) { return PieceTitle::Of(id); }

void TurningPlayLevel::Initiate() {
  // The order sets stepIndex: the cut is 0, which Done relies on, and the evaluation is 1.
  SetSteps({Handle<StepBase>(cutStep.Get()), Handle<StepBase>(evaluateStep.Get())});
  if (wood) {
    woodPosition_ = wood->transform().localPosition;
    woodRotation_ = wood->transform().localRotation;
    // The log wears a paint texture as in the full level, so a kept piece has its picture.
    paintTexture_ = RenderTextureUtility::CreateRenderTexture(RenderTextureUtility::kPaintTextureSize);
    if (auto* renderer = wood->GetComponent<MeshRenderer>(); renderer && renderer->material())
      renderer->material()->SetTexture("_PaintTex", paintTexture_);
  }
  if (evaluateStep) {
    Handle<TurningPlayLevel> self(this);
    auto next = [self] {
      if (self) self->NextLevel();
    };
    evaluateStep->SetActions(next, next);
  }
  InitializeSteps();
}

void TurningPlayLevel::StartLevel() { PlayTarget(targetIndex); }

void TurningPlayLevel::Release() {
  RenderTextureUtility::ReleaseRenderTexture(paintTexture_);
  paintTexture_ = nullptr;
  ReleaseSteps();
}

void TurningPlayLevel::PlayTarget(int index) {
  if (!cutStep || targets.GetCount() == 0) return;
  targetIndex = index;
  auto target = targets.GetPatternTemplateAtIndex(index);
  cutStep->patternConstructorTemplate = target;
  if (evaluateStep) {
    evaluateStep->patternTemplate = target;
    // Divided as floats, so 300 gives 3.0 and 250 would give 2.5, not 2.
    evaluateStep->rewardMultiplier = static_cast<float>(maxReward) / 100.0f;
    // -1 means not scored yet; Dump turns it into null, while a true score of 0 stays 0.
    evaluateStep->accuracy = -1;
  }
  if (wood) {
    wood->transform().localPosition = woodPosition_;
    wood->transform().localRotation = woodRotation_;
    wood->transform().localScale = Vector3(1);
  }
  // One texture serves all pieces, so the last piece's paint has to be wiped.
  RenderTextureUtility::ClearRenderTexture(paintTexture_);
  if (textTitle) textTitle->text = Title(target->id);
  StartSteps();
  // A chisel chosen for an earlier piece is kept; this fills in when there is none.
  if (!cutStep->currentChisel) SelectChisel("rnd_big");
}

void TurningPlayLevel::SelectChisel(std::string_view id) {
  if (customization) customization->UpdateChisel(id);
}

void TurningPlayLevel::Done() {
  // Ignores presses once the cut has ended or while the evaluation runs, so a cut is not ended
  // twice.
  if (!cutStep || cutStep->isCompleted || stepIndex != 0) return;
  cutStep->End();
  OnEvalute.Invoke();
}

void TurningPlayLevel::NextLevel() {
  if (!evaluateStep) return;
  FinishLevel(*evaluateStep);
  // The index is not wrapped here; fitting it to the list is left to GetPatternTemplateAtIndex.
  PlayTarget(targetIndex + 1);
}

void TurningPlayLevel::Reset() {
  if (cutStep && !cutStep->isCompleted) cutStep->ResetState();
}

nlohmann::ordered_json TurningPlayLevel::Dump() const {
  nlohmann::ordered_json d = CutStepLevelHandler::Dump();
  const float accuracy = evaluateStep ? evaluateStep->accuracy : -1;
  d["accuracy"] = accuracy < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(accuracy);
  return d;
}

void TurningPlayLevel::AddTo(StateHash& hash) const {
  CutStepLevelHandler::AddTo(hash);
  // Without an evaluation step -1 is hashed, so the hash takes in the same number of values either
  // way.
  hash.AddValue(evaluateStep ? evaluateStep->accuracy : -1.0f);
}

}  // namespace ws
