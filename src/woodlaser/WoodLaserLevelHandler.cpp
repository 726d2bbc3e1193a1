#include "woodlaser/WoodLaserLevelHandler.h"

#include <iterator>

#include "board/BoardToolContact.h"
#include "board/LevelProperty.h"
#include "woodlaser/WoodLaserCutStep.h"
#include "woodlaser/WoodLaserCutUIView.h"
#include "woodlaser/WoodLaserEvaluteStep.h"
#include "woodlaser/WoodLaserSkinCustomization.h"
#include "woodlaser/WoodLaserSprayStep.h"

namespace ws {

namespace {

// One step of the level, in order: where the handler keeps it, and the positions
// its screen's finish and reset controls ask an interstitial at (none: no controls).
struct StepGates {
  StepBase* (*step)(const WoodLaserLevelHandler&);
  const char* done = nullptr;
  const char* reset = nullptr;
  // Hands the positions to the step's screen.
  void (*wire)(WoodLaserLevelHandler&, const StepGates&) = nullptr;
};

// The position texts are the analytics names the game has always sent.
const StepGates kStepGates[] = {
    {.step = [](const WoodLaserLevelHandler& h) -> StepBase* { return h.stepCut.Get(); },
     .done = "woodlaser_cut_done",
     .reset = "woodlaser_cut_reset",
     .wire =
         [](WoodLaserLevelHandler& h, const StepGates& g) {
           if (!h.stepCut || !h.stepCut->cutView) return;
           h.stepCut->cutView->finishPosition = g.done;
           h.stepCut->cutView->resetPosition = g.reset;
         }},
    // Its screen asks its own interstitials ("woodlaser_spray_paper_finish" and "..._reset").
    {.step = [](const WoodLaserLevelHandler& h) -> StepBase* { return h.stepSpray.Get(); }},
    // The level-complete screen leaves the level by either button; its coins
    // landing count the level's end.
    {.step = [](const WoodLaserLevelHandler& h) -> StepBase* { return h.stepEvaluate.Get(); },
     .wire =
         [](WoodLaserLevelHandler& h, const StepGates&) {
           if (!h.stepEvaluate) return;
           Handle<WoodLaserLevelHandler> self(&h);
           const auto leave = [self] {
             if (self) self->NextLevel();
           };
           h.stepEvaluate->SetActions(leave, leave, [self] {
             if (self) self->OnCoinsLanded.Invoke();
           });
         }},
};

}  // namespace

void WoodLaserLevelHandler::Initiate() {
  std::vector<Handle<StepBase>> list;
  // A step the scene did not build is left out.
  for (const StepGates& row : kStepGates) {
    StepBase* step = row.step(*this);
    if (!step) continue;
    list.emplace_back(step);
    if (row.wire) row.wire(*this, row);
  }
  SetSteps(std::move(list));
  if (customization) customization->UpdateSkin();
  InitializeSteps();
}

void WoodLaserLevelHandler::StartLevel() {
  if (stepCut) stepCut->levelProperty = levelProperty;
  if (stepSpray) stepSpray->levelProperty = levelProperty;
  if (stepEvaluate) {
    stepEvaluate->level = levelProperty;
    stepEvaluate->rewardMultiplier = static_cast<float>(maxReward) / 100.0f;
  }
  LayBoard();
  StartSteps();
}

void WoodLaserLevelHandler::OnStepBegin(StepBase& step) {
  LevelHandler::OnStepBegin(step);
  if (&step == stepEvaluate.Get()) OnEvalute.Invoke();
}

nlohmann::ordered_json WoodLaserLevelHandler::Dump() const {
  nlohmann::ordered_json d;
  d["mode"] = "woodlaser";
  d.update(LevelHandler::Dump());
  d["board"] = levelProperty ? levelProperty->id : "";
  if (stepCut) {
    d["cut"] = stepCut->snapModeMoveDistance;
    d["touchEnabled"] = stepCut->touchEnabled;
    d["finishButton"] = stepCut->cutView && stepCut->cutView->FinishButtonEnabled();
    if (stepCut->contact) d["loosePieces"] = stepCut->contact->detachedPieces.size();
  }
  if (stepEvaluate && stepEvaluate->accuracy >= 0) d["accuracy"] = stepEvaluate->accuracy;
  return d;
}

}  // namespace ws
