#include "content/carve/WoodCarveLevelScene.h"

#include "content/boardscenes/BoardPaintBuilder.h"

#include "board/BoardToolContact.h"
#include "board/DestructibleTerrain.h"
#include "content/boardscenes/BoardCameraFit.h"
#include "woodcarve/WoodCarveCleanUIView.h"
#include "content/boardscenes/BoardEvaluationBuilder.h"
#include "content/boardscenes/BoardLevelScene.h"
#include "content/boardscenes/BoardStage.h"
#include "content/art/ChipParticleRenderer.h"
#include "content/art/GameAssets.h"
#include "content/sound/GameAudio.h"
#include "content/art/RouterModel.h"
#include "content/carve/WoodCarveCleanBuilder.h"
#include "economy/UiKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "level/ChipParticles.h"
#include "woodcarve/LatheButton.h"
#include "woodcarve/WoodCarveCleanStep.h"
#include "woodcarve/WoodCarveCutStep.h"
#include "woodcarve/WoodCarveSprayStep.h"
#include "woodcarve/WoodCarveCutUIView.h"
#include "woodcarve/WoodCarvePaintUIView.h"
#include "woodcarve/WoodCarveSprayStep.h"
#include "woodcarve/WoodCarveEvaluateStep.h"
#include "woodcarve/WoodCarveLevelHandler.h"
#include "woodcarve/WoodCarveSkinCustomization.h"

namespace ws {

namespace {

// Half the side of the square the board keeps in view, scene units.
constexpr float kBoardClearHalf = 15.5f;

// The cut step's screen: reset at the top left, finish at the top right (shown when the step allows).
WoodCarveCutUIView& CutScreen(Scene& scene, Transform& safeArea) {
  SceneObject& ui = UiKit::MakeRect(scene, safeArea, "WoodCarveCutUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(ui).StretchToParent();
  auto& view = ui.AddComponent<WoodCarveCutUIView>();
  auto [reset, done] = UiKit::MakeStepControls(scene, ui.transform());
  Handle<WoodCarveCutUIView> v(&view);
  reset.onClick.Add([v] {
    if (v) v->ResetState();
  });
  done.onClick.Add([v] {
    if (v) v->Finish();
  });
  view.finishButton = &done.sceneObject();
  ui.SetActive(false);
  return view;
}

// The cut step with its router, button, chips, sound and screen.
WoodCarveCutStep& CutStep(Scene& scene, BoardStage& stage) {
  SceneObject& root = *stage.root;
  SceneObject& stepObject = scene.CreateObject("WoodCarveCutStep", &root.transform());
  auto& step = stepObject.AddComponent<WoodCarveCutStep>();
  auto& contact = stepObject.AddComponent<BoardToolContact>();
  contact.wood = stage.wood;
  contact.cutter = stage.cutter;
  step.contact = &contact;
  step.cameraPivot = stage.cameraPivot;

  SceneObject& chipsObject = scene.CreateObject("RouterChips", &root.transform());
  auto& chips = chipsObject.AddComponent<ChipParticles>();
  chips.down = {0, -1, 0};
  chips.gravity = 20;
  chips.throwSpeed = 3;
  chips.lifetime = 0.7f;
  chips.maxParticles = 400;
  // Drawn in world space: the drawing stays at the origin while the chips' source moves.
  auto& flakes = scene.CreateObject("RouterChipFlakes", &root.transform()).AddComponent<ChipParticleRenderer>();
  flakes.particles = &chips;
  flakes.color = ColorFromHex("#E8C48F");
  flakes.size = 0.45f;
  flakes.offset = Vector3(0, 0.6f, 0);
  flakes.turn = glm::angleAxis(glm::radians(60.0f), Vector3(1, 0, 0));
  step.peerVfx = &chips;

  SceneObject& soundObject = scene.CreateObject("RouterSound", &root.transform());
  auto& sound = soundObject.AddComponent<AudioSource>();
  sound.loop = true;
  sound.volume = 0.6f;
  sound.outputAudioMixerGroup = AudioSystem::Instance().effectGroup();
  if (auto* audio = scene.FindObjectOfType<GameAudio>()) sound.clip = audio->library.Get(SoundLibrary::kRouterLoop);
  step.contactSfx = &sound;

  // The router stands where its model puts it; the catalogue's may replace it (the skin).
  step.SpawnLathe(RouterModel::Router());
  SceneObject& buttonMount = scene.CreateObject("LatheButtonMount", &root.transform());
  // On the bench before the board, right of the router's way in.
  buttonMount.transform().localPosition = {10, RouterModel::kFaceHeight - BoardStage::kBoardDepth, 2};
  step.latheButton = RouterModel::Button(scene, &buttonMount.transform()).GetComponent<LatheButton>();
  step.cutView = &CutScreen(scene, *stage.safeArea);
  return step;
}

}  // namespace

WoodCarveLevelHandler* WoodCarveLevelScene::Create(Scene& scene, bool paintOnly) {
  GameAssets& assets = GameAssets::Instance();
  BoardStage stage = BoardStage::Build(scene, assets, "WoodCarveLevel");
  SceneObject& root = *stage.root;
  auto& handler = root.AddComponent<WoodCarveLevelHandler>();

  WoodCarveCutStep* cut = paintOnly ? nullptr : &CutStep(scene, stage);

  auto& customization = root.AddComponent<WoodCarveSkinCustomization>();
  customization.woodSurfaceMaterial = stage.surfaceMaterial;
  customization.woodEdgeMaterial = stage.edgeMaterial;
  customization.cutStep = cut;

  // Sanded first, where the cut step lays the board.
  if (!paintOnly && stage.wood && stage.camera && stage.safeArea)
    handler.stepClean = &WoodCarveCleanBuilder::Build({.scene = scene,
                                                       .root = root.transform(),
                                                       .board = *stage.wood,
                                                       .camera = *stage.camera,
                                                       .ui = *stage.safeArea,
                                                       .boardPosition = WoodCarveCutStep::kBoardPosition,
                                                       .boardEuler = WoodCarveCutStep::kBoardEuler});
  handler.stepCut = cut;
  // The paint alone: the board lies as the cut leaves it.
  if (paintOnly) handler.layBoard = BoardLevelScene::CutToOutline(scene, stage);
  handler.stepSpray = &BoardPaintBuilder::AddWoodCarveSpray({.scene = scene,
                                                             .levelRoot = root.transform(),
                                                             .ui = *stage.safeArea,
                                                             .camera = stage.camera.Get(),
                                                             .cameraPivot = stage.cameraPivot.Get(),
                                                             .woodSurfaceMaterial = stage.surfaceMaterial});
  handler.customization = &customization;
  handler.canvases.push_back(stage.canvas);
  // The board being sanded and cut keeps clear of its step's controls and the coins.
  if (stage.fit) {
    Handle<SceneObject> level(&root);
    const auto board = [level] {
      return (level ? level->transform().position() : Vector3(0)) + Vector3(0, WoodCarveCutStep::kBoardPosition.y, 0);
    };
    const auto keepClear = [&](SceneObject* screen, std::initializer_list<SceneObject*> controls) {
      if (!screen) return;
      std::vector<Handle<RectTransform>> obstacles{stage.coinCounter};
      for (SceneObject* o : controls)
        if (o) obstacles.push_back(&RectTransform::Of(*o));
      stage.fit->clearances.push_back(
          {.when = screen, .centre = board, .halfSize = kBoardClearHalf, .obstacles = std::move(obstacles)});
    };
    if (WoodCarveCleanUIView* clean = handler.stepClean ? handler.stepClean->cleanView.Get() : nullptr)
      keepClear(&clean->sceneObject(), {clean->buttonReset ? &clean->buttonReset->sceneObject() : nullptr,
                                        clean->buttonFinish ? &clean->buttonFinish->sceneObject() : nullptr});
    if (WoodCarveCutUIView* view = cut ? cut->cutView.Get() : nullptr) {
      Transform* reset = view->transform().Find("buttonReset");
      keepClear(&view->sceneObject(), {reset ? &reset->sceneObject() : nullptr, view->finishButton.Get()});
    }
    // The stencil paper lies a hair above the board, as wide.
    if (WoodCarvePaintUIView* paint = handler.stepSpray ? handler.stepSpray->sprayView.Get() : nullptr)
      keepClear(&paint->sceneObject(), {});
  }
  if (stage.wood && stage.cameraPivot && stage.camera) {
    auto& evaluate = BoardEvaluationBuilder::AddWoodCarve(
        scene, {.root = root, .wood = *stage.wood, .cameraPivot = *stage.cameraPivot, .camera = *stage.camera});
    handler.stepEvaluate = &evaluate;
    if (Canvas* screen = BoardEvaluationBuilder::ScreenCanvas(evaluate)) handler.canvases.push_back(screen);
    if (stage.fit) BoardEvaluationBuilder::KeepShownBoardClear(evaluate, *stage.fit, {stage.coinCounter});
  }
  return &handler;
}

WoodCarveLevelHandler* WoodCarveLevelScene::Build(Scene& scene, std::shared_ptr<const LevelProperty> level,
                                                  int maxReward) {
  auto create = [](Scene& s) -> BoardLevelHandler* { return Create(s); };
  return static_cast<WoodCarveLevelHandler*>(BoardLevelScene::Build(scene, create, "woodcarve", std::move(level), maxReward));
}

std::vector<std::shared_ptr<const LevelProperty>> WoodCarveLevelScene::Levels(const std::string& assetsDir,
                                                                             const std::string& levelPath) {
  return BoardLevelScene::Levels(assetsDir, "woodcarve", levelPath);
}

}  // namespace ws
