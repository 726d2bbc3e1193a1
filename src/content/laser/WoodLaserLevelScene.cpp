/*
 * Assembles a woodlaser level from a board stage and plays levels in turn. Create makes the cut,
 * spray and evaluation steps and wires them to one handler; Build goes on to initiate it, give it
 * its board and reward, and start it. The loop holds the level through a handle and swaps it only
 * in its own Update, once a flag says the level is being left. Callbacks capture handles and test
 * them first, so one that fires after its target is gone does nothing.
 */
#include "content/laser/WoodLaserLevelScene.h"

#include "content/boardscenes/BoardPaintBuilder.h"

#include "board/BoardToolContact.h"
#include "board/DestructibleTerrain.h"
#include "board/TerrainCutter.h"
#include "content/boardscenes/BoardEvaluationBuilder.h"
#include "content/boardscenes/BoardStage.h"
#include "content/art/ChipParticleRenderer.h"
#include "content/art/GameAssets.h"
#include "content/sound/GameAudio.h"
#include "content/art/LaserModel.h"
#include "economy/UiKit.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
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
#include "woodlaser/WoodLaserCutUIView.h"
#include "woodlaser/WoodLaserEvaluteStep.h"
#include "woodlaser/WoodLaserLevelHandler.h"

namespace ws {

namespace {

// Seconds a finished level stays on screen, so its pieces lift clear before the next.
constexpr float kLingerSeconds = 2.4f;

// The cut step's screen: reset at the top left, finish at the top right (shown once
// enough is cut), the swipe hint low in the middle.
WoodLaserCutUIView& CutScreen(Scene& scene, Transform& safeArea) {
  // Starts as a point in the middle and is then stretched over the safe area, so the controls
  // anchor to the area's real edges.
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
  // A corner radius of half the height makes full round ends: 75 for the 150 high pill, and 55 for
  // the 110 square tip, which becomes a circle.
  UiKit::MakeRoundedImage(hint, Color(1, 1, 1, 0.92f), 75);
  SceneObject& tip = UiKit::MakeRect(scene, hint.transform(), "Fingertip", {0.5f, 1}, {0, 40}, {110, 110});
  UiKit::MakeRoundedImage(tip, Palette::kTeal, 55);
  UiKit::MakeLabel(scene, hint.transform(), "Label", "DRAG TO CUT", 58, Palette::kInk);
  view.tutorialSwipe = &hint.AddComponent<SwipeHint>();
  // The hint is switched off on its own as well as with the screen, so showing the screen does not
  // bring the hint along.
  hint.SetActive(false);
  ui.SetActive(false);
  return view;
}

}  // namespace

WoodLaserLevelHandler* WoodLaserLevelScene::Create(Scene& scene) {
  GameAssets& assets = GameAssets::Instance();
  BoardStage stage = BoardStage::Build(scene, assets, "WoodLaserLevel");
  SceneObject& root = *stage.root;
  auto& handler = root.AddComponent<WoodLaserLevelHandler>();
  // Diameter and radius are separate fields and must change together: a kerf of 0.4 gives a radius
  // of 0.2.
  if (stage.cutter) {
    stage.cutter->diameter = kKerf;
    stage.cutter->radius = kKerf * 0.5f;
  }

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
    // The board's width in its own units, cells times cell size: 100 cells of 0.1 would make 10
    // and put the line's origin at 5, 5. The same half is used for x and y, which takes the board
    // as square with its origin in a corner.
    const float side = static_cast<float>(stage.wood->resolutionX) * stage.wood->blockSize;
    line.transform().localPosition = {side / 2, side / 2, -0.04f};
    // Left without a mesh here; only the object, its filter and its renderer are made ready.
    line.AddComponent<MeshFilter>();
    auto& renderer = line.AddComponent<MeshRenderer>();
    // The step and the renderer are given the same material, so the step can reach the line's look
    // without searching for it.
    step.lineMaterial = std::make_shared<Material>("Woodshop/GuideLine");
    step.lineMaterial->SetColor(ColorFromHex("#22E6DC"));
    renderer.SetMaterial(step.lineMaterial);
    step.lineMeshRenderer = &renderer;
  }

  // Embers rising from the cut.
  SceneObject& embersObject = scene.CreateObject("LaserEmbers", &root.transform());
  auto& embers = embersObject.AddComponent<ChipParticles>();
  // The particles' "down" is turned to point up the y axis, which is what makes the embers rise.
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
  // With no GameAudio in the scene the clip is left unset, and the step still gets its sound
  // object.
  if (auto* audio = scene.FindObjectOfType<GameAudio>()) sound.clip = audio->library.Get(SoundLibrary::kLaserLoop);
  step.contactSfx = &soundObject;

  // The record's laser (or the first), from the catalogue's templates.
  const UserData* record = UserData::current.get();
  // Two fallbacks follow one another: an empty or absent record asks for "laser_0", and an id the
  // catalogue does not know gets the built-in model under the id "laser_0", not under the id that
  // was missing.
  const std::string laserId = record && !record->currentLaserId.empty() ? record->currentLaserId : "laser_0";
  const Template* laser = assets.FindTemplate(laserId);
  if (laser)
    step.SpawnLaser(*laser, laserId);
  else
    step.SpawnLaser(LaserModel::Of(0, "laser_0"), "laser_0");
  step.cutView = &CutScreen(scene, *stage.safeArea);

  auto& customization = root.AddComponent<WoodLaserSkinCustomization>();
  customization.woodSurfaceMaterial = stage.surfaceMaterial;
  customization.woodEdgeMaterial = stage.edgeMaterial;
  Handle<WoodLaserCutStep> cut(&step);
  // Lets the skin component change the laser head without knowing the cut step; the handle guards
  // against a step that is already gone.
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
  handler.customization = &customization;
  handler.stepCut = &step;
  handler.canvases.push_back(stage.canvas);
  // The evaluation takes these three by reference, so it is built only when all are there;
  // otherwise the handler gets no evaluation step from here.
  if (stage.wood && stage.cameraPivot && stage.camera) {
    auto& evaluate = BoardEvaluationBuilder::AddWoodLaser(
        scene, {.root = root, .wood = *stage.wood, .cameraPivot = *stage.cameraPivot, .camera = *stage.camera});
    handler.stepEvaluate = &evaluate;
    // The board's shadows and decorations go on while its face is turned away in the flip.
    Handle<WoodLaserSprayStep> spray = handler.stepSpray;
    // The spray handle is copied into the callback, so the handler's spray step has to be set
    // before this point.
    evaluate.applyShadowAndDecor = [spray] {
      if (spray) spray->ApplyShadowAndDecor();
    };
    // The evaluation's screen may sit on a canvas of its own, which then joins the handler's list
    // beside the stage's.
    if (Canvas* screen = BoardEvaluationBuilder::ScreenCanvas(evaluate)) handler.canvases.push_back(screen);
  }
  return &handler;
}

WoodLaserLevelHandler* WoodLaserLevelScene::Build(Scene& scene, std::shared_ptr<const LevelProperty> level,
                                                  int maxReward) {
  // Refused before anything is made, so no half-built level stays in the scene.
  if (!level) {
    log::error("the woodlaser level cannot open: no board level");
    return nullptr;
  }
  WoodLaserLevelHandler* handler = Create(scene);
  if (!handler) return nullptr;
  // Initiate comes first and StartLevel last, with the board and reward set in between so that
  // they are in place when the level starts.
  handler->Initiate();
  handler->levelProperty = std::move(level);
  handler->maxReward = maxReward;
  handler->StartLevel();
  return handler;
}

std::vector<std::shared_ptr<const LevelProperty>> WoodLaserLevelScene::Levels(const std::string& assetsDir,
                                                                             const std::string& levelPath) {
  if (!levelPath.empty()) {
    auto level = LevelProperty::Load(levelPath);
    // A file that cannot be loaded gives an empty list; it does not fall back to the shipped
    // levels.
    if (!level) return {};
    return {std::move(level)};
  }
  return LevelProperty::LoadFolder(assetsDir + "/levels/woodlaser");
}

bool WoodLaserLevelLoop::Begin() { return BuildLevel(); }

bool WoodLaserLevelLoop::BuildLevel() {
  if (levels.empty()) return false;
  const int n = static_cast<int>(levels.size());
  // The index wraps both ways, so play goes round the list: with 3 levels, index 4 gives 1, and
  // index -1 gives 2, since the remainder -1 is lifted by 3 first.
  WoodLaserLevelHandler* level =
      WoodLaserLevelScene::Build(scene(), levels[static_cast<size_t>(((levelIndex % n) + n) % n)]);
  if (!level) return false;
  level_ = level;
  Handle<WoodLaserLevelLoop> self(this);
  // Only raises a flag, because this may run inside the level's own code; Update does the actual
  // swap.
  level->OnNextLevel = [self] {
    if (self) self->leaving_ = true;
  };
  return true;
}

// Time is gathered only while all steps are done and nobody has left yet. If NextLevel calls
// OnNextLevel straight away, the swap follows in this same Update; otherwise it waits for a later
// one.
void WoodLaserLevelLoop::Update() {
  WoodLaserLevelHandler* level = level_.Get();
  if (level && level->AllStepsDone() && !leaving_) {
    lingered_ += Time::deltaTime;
    if (lingered_ >= kLingerSeconds) level->NextLevel();
  }
  if (!leaving_) return;
  leaving_ = false;
  // Without this the next level would inherit the full wait and be left on the first frame its
  // steps are done.
  lingered_ = 0;
  // Left between frames, rebuilt here: the level is never destroyed from inside its own button.
  if (level) {
    // ClearLevel runs while the handler still exists, before its object is destroyed. If the level
    // has already gone, both are skipped and the next one is built all the same.
    level->ClearLevel();
    scene().Destroy(level->sceneObject());
  }
  ++levelIndex;
  BuildLevel();
}

}  // namespace ws
