#include "woodcarve/WoodCarveLevelHandler.h"

#include <functional>
#include <iterator>

#include "engine/Time.h"
#include "services/AdsUtility.h"
#include "woodcarve/ClipPointCollection.h"
#include "woodcarve/WoodCarveCleanStep.h"
#include "woodcarve/WoodCarveCleanUIView.h"
#include "woodcarve/WoodCarveCutStep.h"
#include "woodcarve/WoodCarveCutUIView.h"
#include "woodcarve/WoodCarveEvaluateStep.h"
#include "woodcarve/WoodCarveSkinCustomization.h"
#include "woodcarve/WoodCarveSprayStep.h"

namespace ws {

namespace {

using H = WoodCarveLevelHandler;

// One step of the level, in step order: the step, the advert positions in
// front of its screen's done and reset (none: the step has no such controls),
// what those do, and how its screen reaches them. A step the scene did not
// build is left out.
struct StepGates {
  StepBase* (*step)(const H&);
  const char* donePosition;
  const char* resetPosition;
  void (*done)(H&);
  void (*reset)(H&);
  // Points the step's screen at the handler's NextState and ResetState.
  void (*bindScreen)(H&);
};

const StepGates kStepGates[] = {
    {.step = [](const H& h) -> StepBase* { return h.stepClean.Get(); },
     .donePosition = "woodcarve_clean_done",
     .resetPosition = "woodcarve_clean_reset",
     .done = [](H& h) { h.stepClean->End(); },
     .reset = [](H& h) { h.stepClean->ResetState(); },
     .bindScreen =
         [](H& h) {
           if (!h.stepClean->cleanView) return;
           Handle<H> self(&h);
           h.stepClean->cleanView->OnFinish = [self] {
             if (self) self->NextState();
           };
           h.stepClean->cleanView->OnResetState = [self] {
             if (self) self->ResetState();
           };
         }},
    {.step = [](const H& h) -> StepBase* { return h.stepCut.Get(); },
     .donePosition = "woodcarve_cut_done",
     .resetPosition = "woodcarve_cut_reset",
     .done = [](H& h) { h.stepCut->OnFinish(); },
     .reset = [](H& h) { h.stepCut->OnReset(); },
     .bindScreen =
         [](H& h) {
           if (!h.stepCut->cutView) return;
           Handle<H> self(&h);
           h.stepCut->cutView->OnFinish = [self] {
             if (self) self->NextState();
           };
           h.stepCut->cutView->OnReset = [self] {
             if (self) self->ResetState();
           };
         }},
    // The colours go on by themselves and the player peels: no controls.
    {.step = [](const H& h) -> StepBase* { return h.stepSpray.Get(); },
     .donePosition = nullptr,
     .resetPosition = nullptr,
     .done = [](H&) {},
     .reset = [](H&) {},
     .bindScreen = [](H&) {}},
    // The level-complete screen leaves the level by either button; its coins
    // landing count the level's end.
    {.step = [](const H& h) -> StepBase* { return h.stepEvaluate.Get(); },
     .donePosition = nullptr,
     .resetPosition = nullptr,
     .done = [](H&) {},
     .reset = [](H&) {},
     .bindScreen =
         [](H& h) {
           Handle<H> self(&h);
           const auto leave = [self] {
             if (self) self->NextLevel();
           };
           h.stepEvaluate->SetActions(leave, leave, [self] {
             if (self) self->OnCoinsLanded.Invoke();
           });
         }},
};

const StepGates* GatesOf(const H& h, const StepBase* step) {
  if (!step) return nullptr;
  for (const StepGates& row : kStepGates)
    if (row.step(h) == step) return &row;
  return nullptr;
}

}  // namespace

void WoodCarveLevelHandler::Initiate() {
  Time::targetFrameRate = 60;
  std::vector<Handle<StepBase>> list;
  for (const StepGates& row : kStepGates)
    if (StepBase* step = row.step(*this)) list.emplace_back(step);
  SetSteps(std::move(list));
  if (customization) customization->UpdateSkin();
  InitializeSteps();
  // After the steps bound their screens to themselves: each screen's done and
  // reset go through the level's gates instead.
  for (const StepGates& row : kStepGates)
    if (row.step(*this)) row.bindScreen(*this);
}

void WoodCarveLevelHandler::StartLevel() {
  if (stepCut) stepCut->levelProperty = levelProperty;
  if (stepSpray) stepSpray->levelProperty = levelProperty;
  if (stepEvaluate) stepEvaluate->rewardMultiplier = static_cast<float>(maxReward) / 100.0f;
  LayBoard();
  StartSteps();
}

void WoodCarveLevelHandler::OnStepBegin(StepBase& step) {
  LevelHandler::OnStepBegin(step);
  if (&step == stepEvaluate.Get()) OnEvalute.Invoke();
}

void WoodCarveLevelHandler::NextState() {
  const StepGates* gates = GatesOf(*this, CurrentStep());
  if (!gates || !gates->donePosition) return;
  Handle<H> self(this);
  // Only the step that asked, and only once it has not ended meanwhile.
  AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval(gates->donePosition, [self, index = stepIndex,
                                                                                             gates] {
    if (!self || self->stepIndex != index) return;
    StepBase* step = self->CurrentStep();
    if (step && !step->isCompleted) gates->done(*self);
  });
}

void WoodCarveLevelHandler::ResetState() {
  const StepGates* gates = GatesOf(*this, CurrentStep());
  if (!gates || !gates->resetPosition) return;
  Handle<H> self(this);
  AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval(gates->resetPosition,
                                                                      [self, index = stepIndex, gates] {
                                                                        if (self && self->stepIndex == index)
                                                                          gates->reset(*self);
                                                                      });
}

nlohmann::ordered_json WoodCarveLevelHandler::Dump() const {
  nlohmann::ordered_json d;
  d["mode"] = "woodcarve";
  d.update(LevelHandler::Dump());
  d["target"] = levelProperty ? levelProperty->id : "";
  if (stepClean && stepClean->sandingPointCollection) {
    const ClipPointCollection& points = *stepClean->sandingPointCollection;
    d["checkPointsLeft"] = points.count - points.clipCount;
  }
  if (stepCut) {
    d["touchEnabled"] = stepCut->touchEnabled;
    d["pathLeft"] = stepCut->RemainingPathLength();
    d["pieces"] = stepCut->contact ? stepCut->contact->detachedPieces.size() : 0;
  }
  // The router follows the outline exactly: the evaluation always shows full marks.
  if (stepEvaluate && CurrentStep() == stepEvaluate.Get()) d["accuracy"] = WoodCarveEvaluateStep::kAccuracy;
  return d;
}

}  // namespace ws
