/*
 * Opens one finishing step by itself on a piece that is already cut. It picks the target, builds
 * the workshop, gives the piece its profile and creates the paint textures, then puts all of this
 * in a FinishingSetup for the factory. The setup carries data both ways: the factory reads the
 * stage, the textures and the done and reset callbacks, and writes back the step's own reset. The
 * level then gets the step and is started.
 */
#include "content/finishing/FinishingPlayScene.h"

#include "content/finishing/FinishingPlayLevel.h"
#include "content/art/GameAssets.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/PolygonExtension.h"
#include "level/StepBase.h"
#include "paint/RenderTextureUtility.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"

namespace ws {

FinishingPlayLevel* FinishingPlayScene::Build(Scene& scene, const FinishingPlayConfig& config,
                                              FinishingStepFactory make) {
  GameAssets& assets = GameAssets::Instance();
  std::shared_ptr<const PatternTemplate> target;
  if (!config.targetPath.empty()) {
    target = TargetLibrary::LoadTarget(config.targetPath);
    // An unusable path only warns, and the first common target takes its place. Null is returned
    // only when that is missing too, and at that point nothing has been built yet.
    if (!target) log::warn("the target {} cannot be used; a shipped piece is played instead", config.targetPath);
  }
  if (!target) {
    PatternCollection common = TargetLibrary::LoadCollection(config.assetsDir, "common");
    if (common.GetCount() > 0) target = common.GetPatternTemplateAtIndex(0);
  }
  if (!target) {
    log::error("the finishing step cannot open: no target piece");
    return nullptr;
  }

  WorkshopStage stage = WorkshopStage::Build(scene, assets, "WoodturningLevel", config.screenName);
  // The cut is over: the piece has the target's profile and the tools of the cut are put away.
  WoodShapeController& wood = *stage.rig.wood;
  if (auto* builder = wood.GetComponent<TurningMeshBuilder>()) builder->Initiate();
  wood.InitOrResetState();
  // Set after the reset, so the target's profile is the shape that stands.
  wood.SetPolygon(PolygonExtension::ToPolygon(target->points));
  if (stage.rig.patternCollider) stage.rig.patternCollider->sceneObject().SetActive(false);

  // The setup and the stage it refers to are locals of this method. A factory may use them during
  // its call, but anything a control or step needs later has to be copied out of them.
  FinishingSetup setup{.scene = scene,
                       .assets = assets,
                       .stage = stage,
                       .target = target,
                       .targetPaintTexture = RenderTextureUtility::CreateRenderTexture(
                           RenderTextureUtility::kPaintTextureSize),
                       .renderPassTempTexture = RenderTextureUtility::CreateRenderTexture(
                           RenderTextureUtility::kPaintTextureSize),
                       .targetCachedTexture = RenderTextureUtility::CreateRenderTexture(
                           RenderTextureUtility::kPaintTextureSize),
                       .onDone = {},
                       .onReset = {},
                       .resetStep = {},
                       .playedAlone = true};
  // Cleared before the log shows the paint or the step draws, as a texture that was just created
  // may hold anything.
  for (RenderTexture* rt : {setup.targetPaintTexture, setup.renderPassTempTexture, setup.targetCachedTexture})
    RenderTextureUtility::ClearRenderTexture(rt);
  // Every log material shows the level's paint.
  if (auto* renderer = wood.GetComponent<MeshRenderer>())
    if (auto m = renderer->material()) m->SetTexture("_PaintTex", setup.targetPaintTexture);

  auto& level = stage.root->AddComponent<FinishingPlayLevel>();
  level.wood = &wood;
  level.target = target;
  // From here the level holds the three textures, and its Release gives them back.
  level.targetPaintTexture = setup.targetPaintTexture;
  level.renderPassTempTexture = setup.renderPassTempTexture;
  level.targetCachedTexture = setup.targetCachedTexture;
  Handle<FinishingPlayLevel> handle(&level);
  // Both callbacks have to be set before the factory runs, because the screen's buttons copy them
  // while they are being built. Setting them afterwards would leave the buttons with empty ones.
  setup.onDone = [handle] {
    if (handle) handle->NextState();
  };
  setup.onReset = [handle] {
    if (handle) handle->ResetState();
  };
  StepBase* step = make(setup);
  if (!step) {
    log::error("the finishing step {} cannot be built", config.screenName);
    return nullptr;
  }
  level.step = step;
  // Read after the factory has run, since that is what fills it in.
  level.resetStep = setup.resetStep;
  // Initiate builds the step list from level.step, so the step must be assigned first.
  level.Initiate();
  level.StartLevel();
  return &level;
}

}  // namespace ws
