#include "content/laser/WoodLaserLevelScene.h"

#include "content/boardscenes/BoardPaintBuilder.h"

#include "board/BoardToolContact.h"
#include "board/DestructibleTerrain.h"
#include "board/TerrainCutter.h"
#include "content/boardscenes/BoardCameraFit.h"
#include "content/boardscenes/BoardEvaluationBuilder.h"
#include "content/boardscenes/BoardLevelScene.h"
#include "content/boardscenes/BoardStage.h"
#include "content/art/ChipParticleRenderer.h"
#include "content/art/GameAssets.h"
#include "content/sound/GameAudio.h"
#include "content/art/LaserModel.h"
#include "economy/UiKit.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/ChipParticles.h"
#include "progress/UserData.h"
#include "woodlaser/LaserController.h"
#include "level/SwipeHint.h"
#include "woodlaser/WoodLaserCutStep.h"
#include "woodlaser/WoodLaserSkinCustomization.h"
#include "woodlaser/WoodLaserSprayStep.h"
#include "woodlaser/WoodLaserSprayUIView.h"
#include "woodlaser/WoodLaserCutUIView.h"
#include "woodlaser/WoodLaserEvaluteStep.h"
#include "woodlaser/WoodLaserLevelHandler.h"

namespace ws {

namespace {

// Half the side of the square the cut keeps in view: the board and the laser's start beside it.
constexpr float kCutClearHalf = 16;

// The cut step's screen: reset at the top left, finish at the top right (shown once
// enough is cut), the swipe hint low in the middle.
WoodLaserCutUIView& CutScreen(Scene& scene, Transform& safeArea) {
  SceneObject& ui = UiKit::MakeRect(scene, safeArea, "WoodLaserCutUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(ui).StretchToParent();
  auto& view = ui.AddComponent<WoodLaserCutUIView>();
  auto [reset, done] = UiKit::MakeStepControls(scene, ui.transform());
  Handle<WoodLaserCutUIView> v(&view);
  reset.onClick.Add([v] {
    if (v) v->ResetState();
  });
  done.onClick.Add([v] {
    if (v) v->Finish();
  });
  view.finishButton = &done.sceneObject();

  // A fingertip over a pill that reads what to do; it sways while shown.
  SceneObject& hint = UiKit::MakeRect(scene, ui.transform(), "tutorialSwipe", {0.5f, 0.22f}, {0, 0}, {520, 150});
  UiKit::MakeRoundedImage(hint, Color(1, 1, 1, 0.92f), 75);
  SceneObject& tip = UiKit::MakeRect(scene, hint.transform(), "Fingertip", {0.5f, 1}, {0, 40}, {110, 110});
  UiKit::MakeRoundedImage(tip, Palette::kTeal, 55);
  UiKit::MakeLabel(scene, hint.transform(), "Label", "DRAG TO CUT", 58, Palette::kInk);
  view.tutorialSwipe = &hint.AddComponent<SwipeHint>();
  hint.SetActive(false);
  ui.SetActive(false);
  return view;
}

// The cut step with its laser head, guide line, embers, hum and screen.
WoodLaserCutStep& CutStep(Scene& scene, BoardStage& stage, GameAssets& assets) {
  SceneObject& root = *stage.root;
  SceneObject& stepObject = scene.CreateObject("WoodLaserCutStep", &root.transform());
  auto& step = stepObject.AddComponent<WoodLaserCutStep>();
  auto& contact = stepObject.AddComponent<BoardToolContact>();
  contact.wood = stage.wood;
  contact.cutter = stage.cutter;
  contact.feedback = ToolContactFeedback::kWoodLaser;
  step.contact = &contact;
  step.cameraPivot = stage.cameraPivot;
  step.gameCamera = stage.camera;

  // The guide line, a hair above the board's face in its middle; it slides in with the board.
  if (stage.wood) {
    SceneObject& line = scene.CreateObject("GuideLine", &stage.wood->transform());
    const float side = static_cast<float>(stage.wood->resolutionX) * stage.wood->blockSize;
    line.transform().localPosition = {side / 2, side / 2, -0.04f};
    line.AddComponent<MeshFilter>();
    auto& renderer = line.AddComponent<MeshRenderer>();
    step.lineMaterial = std::make_shared<Material>("Woodshop/GuideLine");
    step.lineMaterial->SetColor(ColorFromHex("#22E6DC"));
    renderer.SetMaterial(step.lineMaterial);
    step.lineMeshRenderer = &renderer;
  }

  // Embers rising from the cut.
  SceneObject& embersObject = scene.CreateObject("LaserEmbers", &root.transform());
  auto& embers = embersObject.AddComponent<ChipParticles>();
  embers.down = {0, 1, 0};
  embers.gravity = 6;
  embers.lifetime = 0.6f;
  embers.emissionRate = 90;
  // Drawn from an object that stays put: the particles are in world space already.
  auto& sparks = scene.CreateObject("LaserEmberSparks", &root.transform()).AddComponent<ChipParticleRenderer>();
  sparks.particles = &embers;
  sparks.color = ColorFromHex("#FFB347");
  sparks.size = 0.22f;
  sparks.offset = Vector3(0, 0.6f, 0);
  step.peerVfx = &embers;

  SceneObject& soundObject = scene.CreateObject("LaserSound", &root.transform());
  auto& sound = soundObject.AddComponent<AudioSource>();
  sound.loop = true;
  sound.volume = 0.5f;
  sound.outputAudioMixerGroup = AudioSystem::Instance().effectGroup();
  if (auto* audio = scene.FindObjectOfType<GameAudio>()) sound.clip = audio->library.Get(SoundLibrary::kLaserLoop);
  step.contactSfx = &soundObject;

  // The record's laser (or the first), from the catalogue's templates.
  const UserData* record = UserData::current.get();
  const std::string laserId = record && !record->currentLaserId.empty() ? record->currentLaserId : "laser_0";
  const Template* laser = assets.FindTemplate(laserId);
  if (laser)
    step.SpawnLaser(*laser, laserId);
  else
    step.SpawnLaser(LaserModel::Of(0, "laser_0"), "laser_0");
  step.cutView = &CutScreen(scene, *stage.safeArea);
  return step;
}

}  // namespace

WoodLaserLevelHandler* WoodLaserLevelScene::Create(Scene& scene, bool paintOnly) {
  GameAssets& assets = GameAssets::Instance();
  BoardStage stage = BoardStage::Build(scene, assets, "WoodLaserLevel");
  SceneObject& root = *stage.root;
  auto& handler = root.AddComponent<WoodLaserLevelHandler>();
  if (stage.cutter) {
    stage.cutter->diameter = kKerf;
    stage.cutter->radius = kKerf * 0.5f;
  }

  WoodLaserCutStep* cutStep = paintOnly ? nullptr : &CutStep(scene, stage, assets);

  auto& customization = root.AddComponent<WoodLaserSkinCustomization>();
  customization.woodSurfaceMaterial = stage.surfaceMaterial;
  customization.woodEdgeMaterial = stage.edgeMaterial;
  Handle<WoodLaserCutStep> cut(cutStep);
  customization.spawnLaser = [cut](const Template& laserTemplate, const std::string& id) {
    if (cut) cut->SpawnLaser(laserTemplate, id);
  };
  handler.stepSpray = &BoardPaintBuilder::AddWoodLaserSpray({.scene = scene,
                                                             .levelRoot = root.transform(),
                                                             .ui = *stage.safeArea,
                                                             .camera = stage.camera.Get(),
                                                             .cameraPivot = stage.cameraPivot.Get(),
                                                             .woodSurfaceMaterial = stage.surfaceMaterial},
                                                            &customization);
  // The board being cut, and the stencil paper where it lies, keep clear of
  // their step's controls, the coins and the shop (the game flow's button,
  // over every level that offers the shop).
  SceneObject* shop = scene.Find("buttonShop");
  Handle<SceneObject> level(&root);
  const auto onBoard = [level](float height) {
    return [level, height] { return (level ? level->transform().position() : Vector3(0)) + Vector3(0, height, 0); };
  };
  if (stage.fit && cutStep && cutStep->cutView) {
    std::vector<Handle<RectTransform>> controls{stage.coinCounter};
    Transform* reset = cutStep->cutView->transform().Find("buttonReset");
    for (SceneObject* o : {reset ? &reset->sceneObject() : nullptr, cutStep->cutView->finishButton.Get(), shop})
      if (o) controls.push_back(&RectTransform::Of(*o));
    // The board and the laser's start just off its near edge.
    stage.fit->clearances.push_back({.when = &cutStep->cutView->sceneObject(),
                                     .centre = onBoard(WoodLaserCutStep::kFaceHeight),
                                     .halfSize = kCutClearHalf,
                                     .obstacles = std::move(controls)});
  }
  if (stage.fit && handler.stepSpray && handler.stepSpray->sprayView) {
    WoodLaserSprayUIView& view = *handler.stepSpray->sprayView;
    std::vector<Handle<RectTransform>> controls{stage.coinCounter};
    for (SceneObject* o : {view.buttonReset.Get(), view.buttonFinish.Get(), shop})
      if (o) controls.push_back(&RectTransform::Of(*o));
    if (view.colorBar.content)
      if (Transform* bar = view.colorBar.content->transform().parent())
        controls.push_back(&RectTransform::Of(bar->sceneObject()));
    stage.fit->clearances.push_back(
        {.when = &view.sceneObject(),
         .centre = onBoard(BoardPaintStepBase::kPaperHeight),
         .halfSize = handler.stepSpray->paperSize.x / 2,
         .obstacles = std::move(controls)});
  }
  handler.customization = &customization;
  handler.stepCut = cutStep;
  // The paint alone: the board lies as the cut leaves it.
  if (paintOnly) handler.layBoard = BoardLevelScene::CutToOutline(scene, stage);
  handler.canvases.push_back(stage.canvas);
  if (stage.wood && stage.cameraPivot && stage.camera) {
    auto& evaluate = BoardEvaluationBuilder::AddWoodLaser(
        scene, {.root = root, .wood = *stage.wood, .cameraPivot = *stage.cameraPivot, .camera = *stage.camera});
    handler.stepEvaluate = &evaluate;
    // The board's shadows and decorations go on while its face is turned away in the flip.
    Handle<WoodLaserSprayStep> spray = handler.stepSpray;
    evaluate.applyShadowAndDecor = [spray] {
      if (spray) spray->ApplyShadowAndDecor();
    };
    if (Canvas* screen = BoardEvaluationBuilder::ScreenCanvas(evaluate)) handler.canvases.push_back(screen);
    if (stage.fit) BoardEvaluationBuilder::KeepShownBoardClear(evaluate, *stage.fit, {stage.coinCounter});
  }
  return &handler;
}

WoodLaserLevelHandler* WoodLaserLevelScene::Build(Scene& scene, std::shared_ptr<const LevelProperty> level,
                                                  int maxReward) {
  auto create = [](Scene& s) -> BoardLevelHandler* { return Create(s); };
  return static_cast<WoodLaserLevelHandler*>(BoardLevelScene::Build(scene, create, "woodlaser", std::move(level), maxReward));
}

std::vector<std::shared_ptr<const LevelProperty>> WoodLaserLevelScene::Levels(const std::string& assetsDir,
                                                                             const std::string& levelPath) {
  return BoardLevelScene::Levels(assetsDir, "woodlaser", levelPath);
}

}  // namespace ws
