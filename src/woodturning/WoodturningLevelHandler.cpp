#include "woodturning/WoodturningLevelHandler.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/RenderTexture.h"
#include "engine/StateHash.h"
#include "engine/Time.h"
#include "paint/RenderTextureUtility.h"
#include "progress/UserData.h"
#include "services/AdsUtility.h"
#include "services/RemoteConfigController.h"
#include "woodturning/Chisel.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"
#include "woodturning/WoodturningDecalPaintStep.h"
#include "woodturning/WoodturningEvaluateStep.h"
#include "woodturning/WoodturningPatternPaintStep.h"
#include "woodturning/WoodturningSkinCustomization.h"
#include "woodturning/WoodturningSpongeStep.h"
#include "woodturning/WoodturningSprayPaintStep.h"

namespace ws {

namespace {

// An advert in front of a step's control: from the remote level `fromLevel`
// on, the control's action waits for an interstitial asked for at `position`.
// No level: the action runs at once.
struct Gate {
  const int32_t* fromLevel = nullptr;
  const char* position = "";
};

// What one step's done and reset controls consult, in step order.
struct StepGates {
  StepBase* (*step)(const WoodturningLevelHandler&);
  Gate done;
  Gate reset;
  void (*resetStep)(WoodturningLevelHandler&);
};

using RC = RemoteConfigController;

// The position texts are the analytics names the game has always sent.
const StepGates kStepGates[] = {
    {.step = [](const WoodturningLevelHandler& h) -> StepBase* { return h.stepCut.Get(); },
     .done = {&RC::minLevelTurningShowAd, "woodturning_cut_done"},
     .reset = {&RC::minLevelTurningResetShowAd, "woodturning_cut_reset"},
     .resetStep = [](WoodturningLevelHandler& h) {
       if (h.stepCut) h.stepCut->ResetState();
     }},
    {.step = [](const WoodturningLevelHandler& h) -> StepBase* { return h.stepSponge.Get(); },
     .done = {&RC::minLevelSpongeShowAd, "woodturning_sponge_done"},
     .reset = {&RC::minLevelSpongeResetShowAd, "woodturning_sponge_reset"},
     .resetStep = [](WoodturningLevelHandler& h) {
       if (h.stepSponge) h.stepSponge->ResetState();
     }},
    {.step = [](const WoodturningLevelHandler& h) -> StepBase* { return h.stepSpray.Get(); },
     .done = {&RC::minLevelColorShowAd, "woodturning_spray_done"},
     .reset = {&RC::minLevelColorResetShowAd, "woodturning_spray_reset"},
     .resetStep = [](WoodturningLevelHandler& h) {
       if (h.stepSpray) h.stepSpray->ClearLevel();
     }},
    {.step = [](const WoodturningLevelHandler& h) -> StepBase* { return h.stepPattern.Get(); },
     .done = {&RC::minLevelPatternShowAd, "woodturning_pattern_done"},
     .reset = {&RC::minLevelPatternResetShowAd, "woodturning_patter_reset"},
     .resetStep = [](WoodturningLevelHandler& h) {
       if (h.stepPattern) h.stepPattern->ResetState();
     }},
    {.step = [](const WoodturningLevelHandler& h) -> StepBase* { return h.stepDecal.Get(); },
     .done = {},
     .reset = {&RC::minLevelDecalResetShowAd, "woodturning_decal_reset"},
     .resetStep = [](WoodturningLevelHandler& h) {
       if (h.stepDecal) h.stepDecal->ResetState();
     }},
};

// The row of `step`; the evaluation step has no controls of its own.
const StepGates* GatesOf(const WoodturningLevelHandler& h, const StepBase* step) {
  if (!step) return nullptr;
  for (const StepGates& row : kStepGates)
    if (row.step(h) == step) return &row;
  return nullptr;
}

void Gated(const Gate& gate, std::function<void()> action) {
  const int32_t level = UserData::current ? UserData::current->woodturningLevel : 1;
  if (!gate.fromLevel || level < *gate.fromLevel) {
    action();
    return;
  }
  AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval(gate.position, std::move(action));
}

}  // namespace

RenderTexture* WoodturningLevelHandler::CreateRenderTexture(int size) {
  return RenderTextureUtility::CreateRenderTexture(size);
}

void WoodturningLevelHandler::ClearRenderTexture(RenderTexture* rt) { RenderTextureUtility::ClearRenderTexture(rt); }

void WoodturningLevelHandler::ReleaseRenderTexture(RenderTexture* rt) {
  RenderTextureUtility::ReleaseRenderTexture(rt);
}

void WoodturningLevelHandler::Initiate() {
  Time::targetFrameRate = 60;
  for (RenderTexture** rt : {&targetPaintTexture, &renderPassTempTexture, &targetCachedTexture}) {
    *rt = CreateRenderTexture(RenderTextureUtility::kPaintTextureSize);
    ClearRenderTexture(*rt);
  }
  // A step the scene did not build is left out (the lathe alone has no finishing steps).
  std::vector<Handle<StepBase>> list;
  for (StepBase* step : {static_cast<StepBase*>(stepCut.Get()), static_cast<StepBase*>(stepSponge.Get()),
                         static_cast<StepBase*>(stepSpray.Get()), static_cast<StepBase*>(stepPattern.Get()),
                         static_cast<StepBase*>(stepDecal.Get()), static_cast<StepBase*>(stepEvaluate.Get())})
    if (step) list.emplace_back(step);
  SetSteps(std::move(list));
  Handle<WoodturningLevelHandler> self(this);
  auto leave = [self] {
    if (self) self->NextLevel();
  };
  auto landed = [self] {
    if (self) self->OnCoinsLanded.Invoke();
  };
  if (stepEvaluate) stepEvaluate->SetActions(leave, leave, landed);
  if (stepSpray) stepSpray->SetTexture(targetPaintTexture, renderPassTempTexture, targetCachedTexture);
  if (stepPattern) stepPattern->SetTexture(targetPaintTexture, renderPassTempTexture, targetCachedTexture);
  if (stepDecal) stepDecal->SetTexture(targetPaintTexture, renderPassTempTexture, targetCachedTexture);
  if (customization) customization->UpdateSkin();
  // The spray step binds the paint to every log; without it the log wears the
  // paint all the same, so a kept piece leaves its picture.
  if (!stepSpray && woodShapeController)
    if (auto* renderer = woodShapeController->GetComponent<MeshRenderer>(); renderer && renderer->material())
      renderer->material()->SetTexture("_PaintTex", targetPaintTexture);
  InitializeSteps();
}

void WoodturningLevelHandler::StartLevel() {
  if (stepCut) stepCut->patternConstructorTemplate = indicatedPattern;
  if (stepEvaluate) {
    stepEvaluate->patternTemplate = indicatedPattern;
    stepEvaluate->rewardMultiplier = static_cast<float>(maxReward) / 100.0f;
  }
  StartSteps();
}

void WoodturningLevelHandler::ClearLevel() {
  for (RenderTexture* rt : {targetPaintTexture, renderPassTempTexture, targetCachedTexture}) ClearRenderTexture(rt);
  ClearSteps();
}

void WoodturningLevelHandler::Release() {
  for (RenderTexture** rt : {&targetPaintTexture, &renderPassTempTexture, &targetCachedTexture}) {
    ReleaseRenderTexture(*rt);
    *rt = nullptr;
  }
  ReleaseSteps();
}

void WoodturningLevelHandler::NextLevel() {
  if (stepEvaluate) FinishLevel(*stepEvaluate);
}

void WoodturningLevelHandler::NextState() {
  const StepGates* gates = GatesOf(*this, CurrentStep());
  if (!gates) return;
  Handle<WoodturningLevelHandler> self(this);
  // The step that asked ends, even if the advert takes longer than a frame;
  // once: a second tap before the next step begins must not end it twice
  // (nor score the piece twice).
  Gated(gates->done, [self, index = stepIndex] {
    if (!self || self->stepIndex != index) return;
    StepBase* step = self->CurrentStep();
    if (!step || step->isCompleted) return;
    step->End();
    // The done before the evaluation also begins it.
    const size_t next = static_cast<size_t>(index) + 1;
    if (self->stepEvaluate && next < self->steps.size() && self->steps[next].Get() == self->stepEvaluate.Get())
      self->OnEvalute.Invoke();
  });
}

void WoodturningLevelHandler::ResetState() {
  const StepGates* gates = GatesOf(*this, CurrentStep());
  if (!gates) return;
  Handle<WoodturningLevelHandler> self(this);
  // A reset that waited for an advert applies only to the step that asked.
  Gated(gates->reset, [self, index = stepIndex, gates] {
    if (self && self->stepIndex == index) gates->resetStep(*self);
  });
}

nlohmann::ordered_json WoodturningLevelHandler::Dump() const {
  nlohmann::ordered_json d;
  d["mode"] = "woodturning";
  d.update(LevelHandler::Dump());
  d["target"] = indicatedPattern ? indicatedPattern->id : "";
  if (woodShapeController) {
    auto edge = nlohmann::ordered_json::array();
    for (const Vector2& p : woodShapeController->Edge()) edge.push_back({p.x, p.y});
    d["edge"] = std::move(edge);
    d["isClear"] = woodShapeController->isClear;
  }
  d["chisel"] = stepCut && stepCut->currentChisel ? stepCut->currentChisel->id : "";
  const float accuracy = stepEvaluate ? stepEvaluate->accuracy : -1;
  d["accuracy"] = accuracy < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(accuracy);
  return d;
}

void WoodturningLevelHandler::AddTo(StateHash& hash) const {
  AddStepTo(hash);
  hash.Add(indicatedPattern ? std::string_view(indicatedPattern->id) : std::string_view());
  hash.AddValue(woodShapeController != nullptr);
  if (woodShapeController) {
    hash.AddValues(std::span<const Vector2>(woodShapeController->Edge()));
    hash.AddValue(woodShapeController->isClear);
  }
  hash.Add(stepCut && stepCut->currentChisel ? std::string_view(stepCut->currentChisel->id) : std::string_view());
  hash.AddValue(stepEvaluate ? stepEvaluate->accuracy : -1.0f);
}

}  // namespace ws
