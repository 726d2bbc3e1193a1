#pragma once
// The woodturning level: cut, sand, spray, pattern, decal, evaluation (a
// level built without the finishing steps, the lathe alone, goes from the cut
// to the evaluation; a step it was not given is left out). It owns
// the three paint textures the painting steps share from Initiate to Release,
// hands the level's target to the steps that need it, and offers the step
// screens done (NextState) and reset (ResetState), each behind an
// interstitial advert once the player's level reaches its remote threshold.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "level/LevelHandler.h"
#include "woodturning/PatternTemplate.h"

namespace ws {

class RenderTexture;
class WoodShapeController;
class WoodturningCutStep;
class WoodturningDecalPaintStep;
class WoodturningEvaluateStep;
class WoodturningPatternPaintStep;
class WoodturningSkinCustomization;
class WoodturningSpongeStep;
class WoodturningSprayPaintStep;

class WoodturningLevelHandler : public LevelHandler {
 public:
  Handle<WoodShapeController> woodShapeController;
  // Paint, scratch and snapshot; made by Initiate, back to the pool at Release.
  RenderTexture* targetPaintTexture = nullptr;
  RenderTexture* renderPassTempTexture = nullptr;
  RenderTexture* targetCachedTexture = nullptr;
  // The level's target piece; set by the game flow before StartLevel.
  std::shared_ptr<const PatternTemplate> indicatedPattern;
  Handle<WoodturningCutStep> stepCut;
  Handle<WoodturningSpongeStep> stepSponge;
  Handle<WoodturningSprayPaintStep> stepSpray;
  Handle<WoodturningPatternPaintStep> stepPattern;
  Handle<WoodturningDecalPaintStep> stepDecal;
  Handle<WoodturningEvaluateStep> stepEvaluate;
  Handle<WoodturningSkinCustomization> customization;
  // The most coins the level pays before the x3 advert; the game flow sets it.
  int maxReward = 300;

  void Initiate() override;
  void StartLevel() override;
  void ClearLevel() override;
  void Release() override;
  // Leaves the finished level: both buttons of the level-complete screen.
  void NextLevel();

  // The done control of the current step's screen.
  void NextState();
  // The reset control of the current step's screen.
  void ResetState();

  static RenderTexture* CreateRenderTexture(int size);
  static void ClearRenderTexture(RenderTexture* rt);
  static void ReleaseRenderTexture(RenderTexture* rt);

  // Adds the mode, the target, the profile's edge, isClear, the chisel in use
  // and the accuracy once scored.
  nlohmann::ordered_json Dump() const override;
  void AddTo(StateHash& hash) const override;
};

}  // namespace ws
