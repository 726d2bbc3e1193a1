/*
 * Builds the full level, from the cut through the finishing steps to the evaluation, and plays it
 * again with another target each time it is left. Create makes the stage, screens and steps and
 * hands them to a WoodturningLevelHandler without starting it; Build adds Initiate, the target and
 * StartLevel. In WoodturningLevelLoop the handler's OnNextLevel sets a flag, and the next Update
 * clears and destroys the old level, raises the index and builds the new one.
 */
#include "content/turning/WoodturningLevelScene.h"

#include "content/finishing/FinishingPlayScene.h"
#include "content/art/GameAssets.h"
#include "content/finishing/PaintStepScreens.h"
#include "content/finishing/SpongePlayStep.h"
#include "content/finishing/SprayStepScene.h"
#include "content/turning/TurningPlayLevel.h"
#include "content/turning/TurningPlayScene.h"
#include "economy/UiKit.h"
#include "content/finishing/UprightPiecePlacement.h"
#include "content/finishing/WorkshopStage.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenUI.h"
#include "engine/ui/Text.h"
#include "economy/LevelCompletedUIView.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"
#include "woodturning/WoodturningDecalPaintStep.h"
#include "woodturning/WoodturningEvaluateStep.h"
#include "woodturning/WoodturningLevelHandler.h"
#include "woodturning/WoodturningPatternPaintStep.h"
#include "woodturning/WoodturningSkinCustomization.h"
#include "woodturning/WoodturningSpongeStep.h"
#include "woodturning/WoodturningSprayPaintStep.h"

namespace ws {

namespace {

// A step's own screen beside the others in the stage's canvas; hidden until its step begins.
SceneObject& StepScreen(Scene& scene, WorkshopStage& stage, const std::string& name) {
  SceneObject& ui = UiKit::MakeRect(scene, *stage.canvas->transform().Find("SafeArea"), name, {0.5f, 0.5f}, {0, 0},
                                    {0, 0});
  // Replaces the zero size given above with that of the safe area.
  RectTransform::Of(ui).StretchToParent();
  ui.AddComponent<ScreenView>();
  return ui;
}

}  // namespace

WoodturningLevelHandler* WoodturningLevelScene::Create(Scene& scene, const std::string& assetsDir,
                                                       const std::string& dataDir) {
  GameAssets& assets = GameAssets::Instance();
  // Stops before the stage is built, so this failure leaves nothing behind in the scene.
  if (assets.chisels().GetCount() == 0) {
    log::error("the woodturning level cannot open: no chisels under {}", assetsDir);
    return nullptr;
  }
  WorkshopStage stage = WorkshopStage::Build(scene, assets, "WoodturningLevel", "WoodturningCutUI");
  auto& handler = stage.root->AddComponent<WoodturningLevelHandler>();
  // The callbacks below are copied into the buttons and the step setups; through the handle they
  // do nothing once the handler is destroyed.
  Handle<WoodturningLevelHandler> h(&handler);
  const TurningPlayScene::CutScreen cut = TurningPlayScene::BuildCutScreen(scene, stage, assets);
  // ShowTitle finds the label by this name, so the two strings must stay the same.
  cut.title->sceneObject().name = "textPieceTitle";
  // The cut's buttons and the four finishing steps share this pair of callbacks, so whichever
  // screen is up, done advances the handler and reset goes to its ResetState.
  const std::function<void()> done = [h] {
    if (h) h->NextState();
  };
  const std::function<void()> reset = [h] {
    if (h) h->ResetState();
  };
  cut.done->onClick.Add(done);
  cut.reset->onClick.Add(reset);

  // Each finishing step gets a screen of its own; the level's paint textures,
  // which Initiate makes, reach the steps there (SetTexture).
  WorkshopStage stepStage = stage;
  // stepStage is a copy, so giving it a new `ui` for each step leaves stage.ui pointing at the
  // cut's screen.
  auto build = [&](const char* screenName, FinishingStepFactory make) -> StepBase* {
    stepStage.ui = &StepScreen(scene, stage, screenName);
    // The target is null as well: the handler gets its piece after Create, through
    // indicatedPattern.
    FinishingSetup s{.scene = scene,
                     .assets = assets,
                     .stage = stepStage,
                     .target = nullptr,
                     .targetPaintTexture = nullptr,
                     .renderPassTempTexture = nullptr,
                     .targetCachedTexture = nullptr,
                     .onDone = done,
                     .onReset = reset,
                     .resetStep = {}};
    StepBase* step = make(s);
    // Hidden after the factory has run, so the step is built on an active screen.
    stepStage.ui->SetActive(false);
    return step;
  };
  handler.woodShapeController = stage.rig.wood;
  handler.stepCut = stage.rig.cutStep;
  // The factories return the base type. The cast gives null for a step that was not built and also
  // for one of another type, and the check near the end catches both.
  handler.stepSponge = dynamic_cast<WoodturningSpongeStep*>(build("WoodturningSpongeUI", &SpongePlayStep::Build));
  handler.stepSpray = dynamic_cast<WoodturningSprayPaintStep*>(build("WoodturningSprayUI", &SprayStepScene::Build));
  handler.stepPattern =
      dynamic_cast<WoodturningPatternPaintStep*>(build("WoodturningPatternUI", &PaintStepScreens::Pattern));
  handler.stepDecal = dynamic_cast<WoodturningDecalPaintStep*>(build("WoodturningDecalUI", &PaintStepScreens::Decal));
  // The upright piece stands clear of the coin counter too.
  if (Transform* coins = stage.canvas->transform().Find("SafeArea")->Find("cashInfoView"))
    UprightPiecePlacement::Of(*stage.root).alsoAbove.push_back(&RectTransform::Of(coins->sceneObject()));
  handler.stepEvaluate = &TurningPlayScene::BuildEvaluation(scene, stage, dataDir);
  handler.customization = stage.customization;
  // The level's own canvases go with it.
  handler.canvases.push_back(stage.canvas);
  // The view may sit in a nested canvas, so the root canvas is the one listed.
  if (handler.stepEvaluate->levelCompleteView)
    if (Canvas* c = RectTransform::Of(handler.stepEvaluate->levelCompleteView->sceneObject()).canvas())
      handler.canvases.push_back(c->rootCanvas());
  if (!handler.stepSponge || !handler.stepSpray || !handler.stepPattern || !handler.stepDecal) {
    log::error("the woodturning level cannot open: a finishing step could not be built");
    return nullptr;
  }

  return &handler;
}

void WoodturningLevelScene::ShowTitle(WoodturningLevelHandler& handler) {
  if (!handler.indicatedPattern) return;
  for (const auto& canvas : handler.canvases) {
    if (!canvas) continue;
    // Passing true takes in inactive objects, so the title is set even while the cut's screen is
    // hidden.
    for (Text* text : canvas->sceneObject().GetComponentsInChildren<Text>(true))
      if (text->sceneObject().name == "textPieceTitle") text->text = TurningPlayLevel::Title(handler.indicatedPattern->id);
  }
}

WoodturningLevelHandler* WoodturningLevelScene::Build(Scene& scene, const WoodturningLevelConfig& config) {
  // Checked first, so a missing piece is reported before any object is created.
  if (!config.target) {
    log::error("the woodturning level cannot open: no target piece");
    return nullptr;
  }
  WoodturningLevelHandler* handler = Create(scene, config.assetsDir, config.dataDir);
  if (!handler) return nullptr;
  // The order matters: the handler is initiated, then given its piece and reward, because
  // StartLevel begins play with them. ShowTitle reads indicatedPattern, so it comes after that is
  // set.
  handler->Initiate();
  handler->indicatedPattern = config.target;
  handler->maxReward = config.maxReward;
  handler->StartLevel();
  ShowTitle(*handler);
  return handler;
}

bool WoodturningLevelLoop::Begin() { return BuildLevel(); }

bool WoodturningLevelLoop::BuildLevel() {
  std::shared_ptr<const PatternTemplate> target;
  // A usable target file wins over the index, so each level then plays the same piece. With no
  // path, or a file that fails to load, the index picks from the common list.
  if (!targetPath.empty()) target = TargetLibrary::LoadTarget(targetPath);
  if (!target) {
    const PatternCollection common = TargetLibrary::LoadCollection(assetsDir, "common");
    // An empty list leaves the target null, which Build refuses with a logged error.
    if (common.GetCount() > 0) target = common.GetPatternTemplateAtIndex(targetIndex);
  }
  // maxReward is not given, so the config's default of 300 applies.
  WoodturningLevelHandler* level =
      WoodturningLevelScene::Build(scene(), {.assetsDir = assetsDir, .dataDir = dataDir, .target = target});
  if (!level) return false;
  level_ = level;
  Handle<WoodturningLevelLoop> self(this);
  level->OnNextLevel = [self] {
    if (self) self->leaving_ = true;
  };
  return true;
}

void WoodturningLevelLoop::Update() {
  if (!leaving_) return;
  // Lowered before the rebuild, so one request to leave gives one new level.
  leaving_ = false;
  // Left between frames, rebuilt here: the level is never destroyed from inside its own button.
  if (WoodturningLevelHandler* level = level_.Get()) {
    level->ClearLevel();
    scene().Destroy(level->sceneObject());  // its screens with it
  }
  // Counts on from 0 to 1, 2 and so on without wrapping; fitting it to the list is left to
  // GetPatternTemplateAtIndex.
  ++targetIndex;
  BuildLevel();
}

}  // namespace ws
