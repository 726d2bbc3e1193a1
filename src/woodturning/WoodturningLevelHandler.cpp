#include "woodturning/WoodturningLevelHandler.h"

#include <functional>
#include <string>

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

// At or past the threshold the action waits for an interstitial; below it, it runs at once.
void Gated(int32_t threshold, const char* position, std::function<void()> action) {
  const int32_t level = UserData::current ? UserData::current->woodturningLevel : 1;
  if (level < threshold) {
    action();
    return;
  }
  AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval(position, std::move(action));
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
  SetSteps({Handle<StepBase>(stepCut.Get()), Handle<StepBase>(stepSponge.Get()), Handle<StepBase>(stepSpray.Get()),
            Handle<StepBase>(stepPattern.Get()), Handle<StepBase>(stepDecal.Get()),
            Handle<StepBase>(stepEvaluate.Get())});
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
  Handle<WoodturningLevelHandler> self(this);
  // The step that asked ends, even if the advert takes longer than a frame.
  auto end = [self](int index) {
    return [self, index] {
      if (!self || self->stepIndex != index) return;
      if (StepBase* step = self->CurrentStep(); step && !step->isCompleted) step->End();
    };
  };
  switch (stepIndex) {
    case 0:
      Gated(RemoteConfigController::minLevelTurningShowAd, "woodturning_cut_done", end(0));
      break;
    case 1:
      Gated(RemoteConfigController::minLevelSpongeShowAd, "woodturning_sponge_done", end(1));
      break;
    case 2:
      Gated(RemoteConfigController::minLevelColorShowAd, "woodturning_spray_done", end(2));
      break;
    case 3:
      Gated(RemoteConfigController::minLevelPatternShowAd, "woodturning_pattern_done", end(3));
      break;
    case 4:
      // Once: a second tap before the evaluation begins must not score the piece twice.
      if (!stepDecal || stepDecal->isCompleted) break;
      stepDecal->End();
      OnEvalute.Invoke();
      break;
    default:
      break;
  }
}

void WoodturningLevelHandler::ResetState() {
  Handle<WoodturningLevelHandler> self(this);
  // A reset that waited for an advert applies only to the step that asked.
  auto on = [self](int index, auto reset) {
    return [self, index, reset] {
      if (self && self->stepIndex == index) reset(*self);
    };
  };
  switch (stepIndex) {
    case 0:
      Gated(RemoteConfigController::minLevelTurningResetShowAd, "woodturning_cut_reset",
            on(0, [](WoodturningLevelHandler& h) {
              if (h.stepCut) h.stepCut->ResetState();
            }));
      break;
    case 1:
      Gated(RemoteConfigController::minLevelSpongeResetShowAd, "woodturning_sponge_reset",
            on(1, [](WoodturningLevelHandler& h) {
              if (h.stepSponge) h.stepSponge->ResetState();
            }));
      break;
    case 2:
      Gated(RemoteConfigController::minLevelColorResetShowAd, "woodturning_spray_reset",
            on(2, [](WoodturningLevelHandler& h) {
              if (h.stepSpray) h.stepSpray->ClearLevel();
            }));
      break;
    case 3:
      Gated(RemoteConfigController::minLevelPatternResetShowAd, "woodturning_patter_reset",
            on(3, [](WoodturningLevelHandler& h) {
              if (h.stepPattern) h.stepPattern->ResetState();
            }));
      break;
    case 4:
      Gated(RemoteConfigController::minLevelDecalResetShowAd, "woodturning_decal_reset",
            on(4, [](WoodturningLevelHandler& h) {
              if (h.stepDecal) h.stepDecal->ResetState();
            }));
      break;
    default:
      break;
  }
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
