/*
 * Assembles the playable lathe: the controls of the cut, the backdrop and score screen of the
 * evaluation, and the level component that drives them. Build picks the targets first, then makes
 * the workshop stage, the cut screen and the evaluation, and hands their parts to the level before
 * Initiate and StartLevel run. BuildCutScreen and BuildEvaluation need no TurningPlayLevel, so
 * another level can connect the returned buttons and step to its own handler. The stage's rig
 * supplies the cut step, the wood and the camera they share.
 */
#include "content/turning/TurningPlayScene.h"

#include "content/meta/ConfettiBurst.h"
#include "content/turning/EvaluationPlacement.h"
#include "content/art/GameAssets.h"
#include "content/sound/GameAudio.h"
#include "content/art/LatheDressing.h"
#include "content/meta/LevelCompleteScreen.h"
#include "content/turning/TurningPlayLevel.h"
#include "economy/UiKit.h"
#include "content/finishing/WorkshopStage.h"
#include "economy/CashInfoView.h"
#include "economy/LevelCompletedUIView.h"
#include "economy/TagUnlockSpawner.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"
#include "services/AudioVariantGroup.h"
#include "woodturning/ButtonSelectChisel.h"
#include "level/ChipParticles.h"
#include "woodturning/LatheRig.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"
#include "woodturning/WoodturningCutUIView.h"
#include "woodturning/WoodturningEvaluateStep.h"
#include "woodturning/WoodturningSerializer.h"
#include "woodturning/WoodturningSkinCustomization.h"

namespace ws {
namespace {

// The row of chisel buttons along the bottom, scrolling sideways.
WoodturningCutUIView& ChiselRow(Scene& scene, Transform& ui, GameAssets& assets,
                                WoodturningSkinCustomization& customization) {
  // The buttons go into the scrolling content, while the view component sits on the bar around it.
  auto [bar, contentRect] = UiKit::MakeScrollBar(scene, ui, "chiselBar", {0.5f, 0}, {0, 200}, {1080, 260}, {0, 0.5f},
                                                 {100, 220});
  SceneObject& content = contentRect.sceneObject();

  auto& view = bar.AddComponent<WoodturningCutUIView>();
  // Static because the view stores its address, which must stay valid after this function returns.
  static const TagUnlockSpawner tags = TagUnlockSpawner::MakeDefault();
  view.tagUnlockPack = &tags;
  view.customization = &customization;
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  // Horizontal position of the next button: it starts at 30 and grows by 230, a button 200 wide
  // and a gap of 30.
  float x = 30;
  if (catalogue) {
    for (const auto& chisel : catalogue->itemDataChisels) {
      Button& b = UiKit::MakeButton(scene, content.transform(), chisel.id, "", Palette::kWhite, {0, 0.5f},
                                    {x, 6}, {200, 200});
      auto& select = b.sceneObject().AddComponent<ButtonSelectChisel>();
      select.button = &b;
      select.image = b.GetComponent<Image>();
      select.rectTransform = &RectTransform::Of(b.sceneObject());
      select.deselectedColor = Palette::kCream;
      select.selectedColor = Palette::kSun;
      SceneObject& icon = UiKit::MakeRect(scene, b.transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {160, 160});
      auto& picture = icon.AddComponent<Image>();
      // The icon depends on the definition's blades, so a catalogue id without a definition gets a
      // button with no sprite in it.
      if (const auto* def = assets.chisels().FindDefinition(chisel.id))
        picture.sprite = Sprite::Create(assets.skins().ChiselIcon(chisel.id, def->blades));
      picture.preserveAspect = true;
      // Keeps the icon out of hit testing, so a tap lands on the button's own image.
      picture.raycastTarget = false;
      UiKit::AddLockedLook(scene, select, picture);
      view.chiselButtons.push_back(&select);
      x += 230;
    }
  }
  // x already includes the gap after the last button, which becomes the right margin: three
  // buttons give 30 + 3 * 230 = 720.
  RectTransform::Of(content).sizeDelta = {x, 220};
  return view;
}

// The show of the finished piece: a cream card behind it that hides the
// workshop, the confetti and the level-complete screen.
WoodturningEvaluateStep& Evaluation(Scene& scene, Transform& root, Camera& camera, const std::string& dataDir) {
  SceneObject& holder = scene.CreateObject("WoodturningEvaluateStep", &root);
  auto& step = holder.AddComponent<WoodturningEvaluateStep>();
  auto backdrop = std::make_shared<Material>("Woodshop/UnlitTransparent");
  backdrop->name = "EvaluateBackdrop";
  SceneObject& cardObject = scene.CreateObject("EvaluateBackdrop", &root);
  cardObject.transform().localPosition = {0, 0, -2.4f};  // in front of the lathe's stocks
  cardObject.AddComponent<MeshFilter>().mesh = LatheDressing::BackdropMesh({.size = {60, 60}});
  cardObject.AddComponent<MeshRenderer>().SetMaterial(backdrop);
  Transform* card = &cardObject.transform();
  card->sceneObject().GetComponent<MeshRenderer>()->sortingOrder = -10;
  // Starts hidden, since the card would cover the workshop during the cut; the step holds it as
  // `background`.
  card->sceneObject().SetActive(false);
  step.background = &card->sceneObject();
  step.materialBackground = backdrop;
  // Where the layout cannot place it (EvaluationPlacement): high and small
  // enough to stand whole between the stars and the score card on a phone.
  step.targetPosition = {0, -0.2f, -4.4f};
  step.targetScale = 0.55f;
  step.accuracyThresholds_1 = 40;
  step.accuracyThresholds_2 = 65;
  step.accuracyThresholds_3 = 85;
  step.serializer = std::make_shared<WoodturningSerializer>(dataDir);
  const LevelCompleteParts screen = LevelCompleteScreen::Build(scene, camera);
  step.levelCompleteView = screen.view;
  step.particleConfetti = screen.confetti;
  EvaluationPlacement placement;
  placement.camera = &camera;
  // The parts are found by child name, so the names here must match those LevelCompleteScreen
  // uses; a part that is not found is left unset. This `card` is the score card and hides the
  // backdrop's `card` declared above.
  if (Transform* card = screen.view->transform().Find("card")) placement.card = &RectTransform::Of(card->sceneObject());
  if (Transform* area = screen.view->transform().Find("starsArea"))
    placement.starsArea = &RectTransform::Of(area->sceneObject());
  // Taken from the fallback pose above, so changing -4.4 or 0.55 there also changes the depth and
  // the scale limit given to the layout.
  placement.depth = step.targetPosition.z;
  placement.maxScale = step.targetScale;
  // Captured by value because the local is gone after the return. The copy still points at the
  // camera and the two rectangles, so they must live as long as the step may call this.
  step.placeForShow = [placement](WoodturningEvaluateStep& s) { placement.Place(s); };
  return step;
}

}  // namespace

TurningPlayScene::CutScreen TurningPlayScene::BuildCutScreen(Scene& scene, WorkshopStage& stage, GameAssets& assets) {
  // Reset and done at the top, the coins between them, the piece's name
  // below, the chisels along the bottom.
  SceneObject& ui = *stage.ui;
  auto [reset, done] = UiKit::MakeStepControls(scene, ui.transform());
  // The counter stays when the cut's screen goes: the level's coins fly into it.
  UiKit::MakeCoinCounter(scene, *stage.canvas->transform().Find("SafeArea"),
                         Sprite::Create(assets.skins().Icon(IconKind::Coin)), {0.5f, 1},
                         {0, -UiKit::kCoinCounterInset});
  SceneObject& title = UiKit::MakeRect(scene, ui.transform(), "textTitle", {0.5f, 1}, {0, -230}, {700, 110});
  // Starts empty; the level fills it in once the piece is known.
  Text& titleText = UiKit::MakeLabel(scene, title.transform(), "Label", "", 76, Palette::kInk);
  WoodturningCutUIView& chisels = ChiselRow(scene, ui.transform(), assets, *stage.customization);
  // The rig's cut step was made with the stage, before this screen existed, so the two are linked
  // here.
  stage.rig.cutStep->objectUI = &ui;
  stage.rig.cutStep->chiselFloor = &RectTransform::Of(chisels.sceneObject());
  // Plain pointers to components that live in the scene; the caller attaches its own actions to
  // the two buttons.
  return {&reset, &done, &titleText, &chisels};
}

WoodturningEvaluateStep& TurningPlayScene::BuildEvaluation(Scene& scene, WorkshopStage& stage,
                                                           const std::string& dataDir) {
  // Built under the stage's root, so the step and its backdrop are destroyed together with the
  // level.
  WoodturningEvaluateStep& evaluate = Evaluation(scene, stage.root->transform(), *stage.rig.camera, dataDir);
  evaluate.woodShapeController = stage.rig.wood;
  // The level-complete screen goes with the level too.
  if (evaluate.levelCompleteView)
    if (Canvas* c = RectTransform::Of(evaluate.levelCompleteView->sceneObject()).canvas())
      c->rootCanvas()->transform().SetParent(&stage.root->transform(), false);
  return evaluate;
}

TurningPlayLevel* TurningPlayScene::Build(Scene& scene, const TurningPlayConfig& config) {
  GameAssets& assets = GameAssets::Instance();
  PatternCollection targets;
  if (!config.targetPath.empty()) {
    if (auto t = TargetLibrary::LoadTarget(config.targetPath))
      targets.patternContructors.push_back(t);
    else
      log::warn("the target {} cannot be used; the shipped pieces are played instead", config.targetPath);
  }
  // The list is empty here both when no path was given and when the file failed to load.
  if (targets.GetCount() == 0) targets = TargetLibrary::LoadCollection(config.assetsDir, "common");
  // Checked before anything is added to the scene, so a failed start leaves the scene as it was.
  if (assets.chisels().GetCount() == 0 || targets.GetCount() == 0) {
    log::error("The lathe cannot open: {} chisels, {} targets", assets.chisels().GetCount(), targets.GetCount());
    return nullptr;
  }
  WorkshopStage stage = WorkshopStage::Build(scene, assets, "WoodturningLevel", "WoodturningCutUI");
  const LatheRig& rig = stage.rig;
  WoodturningSkinCustomization& customization = *stage.customization;
  const CutScreen cut = BuildCutScreen(scene, stage, assets);
  Button& reset = *cut.reset;
  Button& done = *cut.done;
  WoodturningEvaluateStep& evaluate = BuildEvaluation(scene, stage, config.dataDir);

  auto& level = stage.root->AddComponent<TurningPlayLevel>();
  level.evaluateStep = &evaluate;
  level.cutStep = rig.cutStep;
  level.wood = rig.wood;
  level.customization = &customization;
  // Moved, so the local list must not be counted or read below this point.
  level.targets = std::move(targets);
  level.textTitle = cut.title;

  // The buttons hold a handle, so a click after the level is destroyed does nothing instead of
  // reaching a dead object.
  Handle<TurningPlayLevel> handle = &level;
  reset.onClick.Add([handle] {
    if (handle) handle->Reset();
  });
  done.onClick.Add([handle] {
    if (handle) handle->Done();
  });

  // The fields above must be set by now: Initiate records the log's pose and gives the evaluation
  // step its button actions, and StartLevel plays the target at index 0 straight away.
  level.Initiate();
  level.StartLevel();
  // Opened directly, with no loading screen to start it, the lathe starts the music.
  if (auto* audio = scene.FindObjectOfType<GameAudio>(); audio && audio->music) audio->music->PlayRandom();
  return &level;
}

}  // namespace ws
