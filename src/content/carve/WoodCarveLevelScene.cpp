/*
 * Builds the objects of a woodcarve level, wires them to each other and plays such levels in a
 * row. Create makes the stage first, because the steps, the skin and the evaluation take their
 * board, camera or materials from it, and ends with a handler that knows its steps but has no
 * board level yet. Build initiates that handler, gives it the board and the reward, and starts it.
 * The loop keeps the handler of the level being played, watches it each frame and replaces it once
 * it is over.
 */
#include "content/carve/WoodCarveLevelScene.h"

#include "content/boardscenes/BoardPaintBuilder.h"

#include "board/BoardToolContact.h"
#include "board/DestructibleTerrain.h"
#include "content/boardscenes/BoardEvaluationBuilder.h"
#include "content/boardscenes/BoardStage.h"
#include "content/art/ChipParticleRenderer.h"
#include "content/art/GameAssets.h"
#include "content/sound/GameAudio.h"
#include "content/art/RouterModel.h"
#include "content/carve/WoodCarveCleanBuilder.h"
#include "economy/UiKit.h"
#include "engine/Log.h"
#include "engine/Time.h"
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
#include "woodcarve/WoodCarveEvaluateStep.h"
#include "woodcarve/WoodCarveLevelHandler.h"
#include "woodcarve/WoodCarveSkinCustomization.h"

namespace ws {

namespace {

// Seconds a finished level stays on screen, so its pieces lift clear before the next.
constexpr float kLingerSeconds = 2.4f;

// The cut step's screen: reset at the top left, finish at the top right (shown when the step allows).
WoodCarveCutUIView& CutScreen(Scene& scene, Transform& safeArea) {
  SceneObject& ui = UiKit::MakeRect(scene, safeArea, "WoodCarveCutUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(ui).StretchToParent();
  auto& view = ui.AddComponent<WoodCarveCutUIView>();
  auto [reset, done] = UiKit::MakeStepControls(scene, ui.transform());
  // The click handlers keep a Handle, not a reference, so a click that comes after the view is
  // gone does nothing.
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

}  // namespace

WoodCarveLevelHandler* WoodCarveLevelScene::Create(Scene& scene) {
  GameAssets& assets = GameAssets::Instance();
  BoardStage stage = BoardStage::Build(scene, assets, "WoodCarveLevel");
  SceneObject& root = *stage.root;
  // The handler sits on the stage's root object, under which the steps, chips and sound are
  // created, so destroying the handler's object at the end of a level takes the root itself.
  auto& handler = root.AddComponent<WoodCarveLevelHandler>();

  SceneObject& stepObject = scene.CreateObject("WoodCarveCutStep", &root.transform());
  auto& step = stepObject.AddComponent<WoodCarveCutStep>();
  auto& contact = stepObject.AddComponent<BoardToolContact>();
  contact.wood = stage.wood;
  contact.cutter = stage.cutter;
  // The step, its contact and the effects are separate components; the step reaches them through
  // the pointers set here and below, so each has to be added before it is assigned.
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
  // With no GameAudio in the scene the source is still handed to the step, just without a clip.
  if (auto* audio = scene.FindObjectOfType<GameAudio>()) sound.clip = audio->library.Get(SoundLibrary::kRouterLoop);
  step.contactSfx = &sound;

  // The router stands where its model puts it; the catalogue's may replace it (the skin).
  step.SpawnLathe(RouterModel::Router());
  // The mount's height is worked out from the board's face height and depth, so the button follows
  // when either constant changes.
  SceneObject& buttonMount = scene.CreateObject("LatheButtonMount", &root.transform());
  // On the bench before the board, right of the router's way in.
  buttonMount.transform().localPosition = {10, RouterModel::kFaceHeight - BoardStage::kBoardDepth, 2};
  step.latheButton = RouterModel::Button(scene, &buttonMount.transform()).GetComponent<LatheButton>();
  step.cutView = &CutScreen(scene, *stage.safeArea);

  auto& customization = root.AddComponent<WoodCarveSkinCustomization>();
  customization.woodSurfaceMaterial = stage.surfaceMaterial;
  customization.woodEdgeMaterial = stage.edgeMaterial;
  customization.cutStep = &step;

  // Sanded first, where the cut step lays the board.
  if (stage.wood && stage.camera && stage.safeArea)
    handler.stepClean = &WoodCarveCleanBuilder::Build({.scene = scene,
                                                       .root = root.transform(),
                                                       .board = *stage.wood,
                                                       .camera = *stage.camera,
                                                       .ui = *stage.safeArea,
                                                       .boardPosition = WoodCarveCutStep::kBoardPosition,
                                                       .boardEuler = WoodCarveCutStep::kBoardEuler});
  handler.stepCut = &step;
  handler.stepSpray = &BoardPaintBuilder::AddWoodCarveSpray({.scene = scene,
                                                             .levelRoot = root.transform(),
                                                             .ui = *stage.safeArea,
                                                             .camera = stage.camera.Get(),
                                                             .cameraPivot = stage.cameraPivot.Get(),
                                                             .woodSurfaceMaterial = stage.surfaceMaterial});
  handler.customization = &customization;
  handler.canvases.push_back(stage.canvas);
  // The evaluation takes these three by reference, so it is added only when all of them exist. Its
  // own canvas, where it has one, joins the stage's canvas in the handler's list.
  if (stage.wood && stage.cameraPivot && stage.camera) {
    auto& evaluate = BoardEvaluationBuilder::AddWoodCarve(
        scene, {.root = root, .wood = *stage.wood, .cameraPivot = *stage.cameraPivot, .camera = *stage.camera});
    handler.stepEvaluate = &evaluate;
    if (Canvas* screen = BoardEvaluationBuilder::ScreenCanvas(evaluate)) handler.canvases.push_back(screen);
  }
  return &handler;
}

WoodCarveLevelHandler* WoodCarveLevelScene::Build(Scene& scene, std::shared_ptr<const LevelProperty> level,
                                                  int maxReward) {
  // Refused before Create runs, so a missing board leaves no half-built level in the scene.
  if (!level) {
    log::error("the woodcarve level cannot open: no board level");
    return nullptr;
  }
  WoodCarveLevelHandler* handler = Create(scene);
  if (!handler) return nullptr;
  handler->Initiate();
  handler->levelProperty = std::move(level);
  handler->maxReward = maxReward;
  // Comes last: by now the handler is initiated and holds its board and reward.
  handler->StartLevel();
  return handler;
}

std::vector<std::shared_ptr<const LevelProperty>> WoodCarveLevelScene::Levels(const std::string& assetsDir,
                                                                             const std::string& levelPath) {
  if (!levelPath.empty()) {
    auto level = LevelProperty::Load(levelPath);
    // A refused file gives an empty list and does not fall back to the shipped boards; a loop
    // given that list returns false from Begin.
    if (!level) return {};
    return {std::move(level)};
  }
  return LevelProperty::LoadFolder(assetsDir + "/levels/woodcarve");
}

bool WoodCarveLevelLoop::Begin() { return BuildLevel(); }

bool WoodCarveLevelLoop::BuildLevel() {
  if (levels.empty()) return false;
  const int n = static_cast<int>(levels.size());
  // levelIndex is never wrapped itself, so it is brought into 0 to n - 1 here. The added n covers
  // a negative index: with three levels, 4 gives 1, and -1 gives (-1 + 3) % 3 = 2.
  WoodCarveLevelHandler* level = WoodCarveLevelScene::Build(scene(), levels[static_cast<size_t>(((levelIndex % n) + n) % n)]);
  if (!level) return false;
  level_ = level;
  // The callback only raises a flag, and Update does the tearing down. The Handle makes the
  // callback harmless if the loop goes away before the level does.
  Handle<WoodCarveLevelLoop> self(this);
  level->OnNextLevel = [self] {
    if (self) self->leaving_ = true;
  };
  return true;
}

// Works in two parts: first a finished level is timed and asked to move on, then a level marked as
// leaving is replaced. Leaving through the level's last screen skips the timing and reaches the
// second part directly.
void WoodCarveLevelLoop::Update() {
  WoodCarveLevelHandler* level = level_.Get();
  if (level && level->AllStepsDone() && !leaving_) {
    // Counts only while all steps are done. At 60 frames a second the 2.4 seconds take about 144
    // frames. Because leaving_ is tested again below, a NextLevel that calls OnNextLevel at once
    // has the level replaced in this same frame.
    lingered_ += Time::deltaTime;
    if (lingered_ >= kLingerSeconds) level->NextLevel();
  }
  if (!leaving_) return;
  // Both are reset before the next level is built, so that level is not left at once and its own
  // wait starts from zero.
  leaving_ = false;
  lingered_ = 0;
  // Left between frames, rebuilt here: the level is never destroyed from inside its own button.
  if (level) {
    // Clearing needs the handler and its steps alive, so it comes before the destruction of the
    // object that holds the handler.
    level->ClearLevel();
    scene().Destroy(level->sceneObject());
  }
  // Runs on past the end of the list; BuildLevel wraps it, so after the last level the first one
  // comes again.
  ++levelIndex;
  BuildLevel();
}

}  // namespace ws
