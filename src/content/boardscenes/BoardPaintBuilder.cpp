#include "content/boardscenes/BoardPaintBuilder.h"

#include "board/BoardPaintShader.h"
#include "board/BoardPaintStepBase.h"
#include "board/StencilPaperController.h"
#include "board/TutorialCurl.h"
#include "content/art/GameAssets.h"
#include "content/sound/GameAudio.h"
#include "content/finishing/PaintStepLayout.h"
#include "economy/Palette.h"
#include "content/finishing/SprayStepScene.h"
#include "economy/UiKit.h"
#include "economy/TagUnlockSpawner.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/CameraPivot.h"
#include "level/ColorPainter.h"
#include "woodcarve/WoodCarvePaintUIView.h"
#include "woodcarve/WoodCarveSprayStep.h"
#include "woodlaser/SprayPainterController.h"
#include "woodlaser/WoodLaserSkinCustomization.h"
#include "woodlaser/WoodLaserSprayStep.h"
#include "woodlaser/WoodLaserSprayUIView.h"

namespace ws {

namespace {

constexpr Color kPaper{1.0f, 0.973f, 0.925f, 1};
constexpr float kPad = 24;
constexpr float kGap = 10;
constexpr float kBarHeight = 2 * SprayStepScene::kCell + kGap + 2 * kPad;
// Whole columns of swatches, as far from the bar's sides as from each other, so
// neither end of the scroll shows a sliver of a cell at the bar's edge.
constexpr int kBarColumns = 6;
constexpr float kBarWidth = kBarColumns * (SprayStepScene::kCell + kGap) + kGap;
// Clear of the advert banner along the bottom.
constexpr float kBarBottom = 220;
constexpr float kCanScale = 4;

SceneObject& Point(Scene& scene, Transform& parent, const char* name, Vector3 at) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.transform().localPosition = at;
  return o;
}

MeshRenderer& Face(Scene& scene, Transform& parent, const char* name, const char* shader) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<MeshFilter>();
  auto& r = o.AddComponent<MeshRenderer>();
  auto m = std::make_shared<Material>(shader);
  m->SetColor(kPaper);
  r.SetMaterial(m);
  return r;
}

AudioSource& Sound(Scene& scene, Transform& parent, const char* name, std::string_view clip, bool loop) {
  SceneObject& o = scene.CreateObject(name, &parent);
  auto& source = o.AddComponent<AudioSource>();
  auto* audio = scene.FindObjectOfType<GameAudio>(true);
  source.clip = audio ? audio->library.Get(clip) : nullptr;
  source.loop = loop;
  source.volume = 0.7f;
  source.outputAudioMixerGroup = AudioSystem::Instance().effectGroup();
  o.SetActive(false);
  return source;
}

// The sheet, its faces, the dragged corner with the flap under it, and the
// poses the corner is laid down between: folded up as it comes in, then a
// small dog-ear waiting for the finger.
StencilPaperController& Paper(Scene& scene, Transform& root) {
  SceneObject& sheet = scene.CreateObject("StencilPaper", &root);
  auto& paper = sheet.AddComponent<StencilPaperController>();
  Transform& t = sheet.transform();
  paper.frontfaceMeshRenderer = &Face(scene, t, "Front", "Woodshop/StencilPaper");
  paper.frontPoint = &Point(scene, t, "FrontPoint", {-15, 0, -15});
  SceneObject& corner = Point(scene, t, "BackPoint", StencilPaperController::kCornerStart);
  paper.backPoint = &corner;
  paper.curlShowFrom = &Point(scene, t, "CornerLaying", {-2, 0.05f, -1});
  paper.curlShowTo = &Point(scene, t, "CornerLaid", {-11.5f, 0.05f, -10});
  paper.backfaceMeshRenderer = &Face(scene, corner.transform(), "Back", "Woodshop/StencilPaperBack");
  paper.maskTransform = &Point(scene, t, "FoldMask", {0, 0, 0});
  return paper;
}

// A fingertip that shows where to drag: a white disc with an ink ring.
TutorialCurl& Hint(Scene& scene, Transform& ui) {
  SceneObject& o = UiKit::MakeRect(scene, ui, "TutorialCurl", {0.5f, 0}, {0, 0}, {120, 120});
  RectTransform::Of(o).pivot = {0.5f, 0.5f};
  auto& curl = o.AddComponent<TutorialCurl>();
  Image& ring = UiKit::MakeRoundedImage(o, Palette::kInk, 60);
  ring.raycastTarget = false;
  SceneObject& inner = UiKit::MakeRect(scene, o.transform(), "Tip", {0.5f, 0.5f}, {0, 0}, {96, 96});
  RectTransform::Of(inner).pivot = {0.5f, 0.5f};
  Image& tip = UiKit::MakeRoundedImage(inner, Palette::kWhite, 48);
  tip.raycastTarget = false;
  curl.hand = &o.AddComponent<CanvasGroup>();
  curl.hand->blocksRaycasts = false;
  o.SetActive(false);
  return curl;
}

void WireBase(const BoardPaintParts& parts, BoardPaintStepBase& step, TutorialCurl& hint) {
  Scene& scene = parts.scene;
  step.levelProperty = parts.level;
  step.camera = parts.camera;
  step.cameraPivot = parts.cameraPivot;
  // The hint is placed in its own screen's units, which a wide window may draw larger than the canvas's.
  step.canvas = hint.transform().parent() ? &RectTransform::Of(hint.transform().parent()->sceneObject())
                                          : &RectTransform::Of(parts.ui.sceneObject());
  step.tutorialCurl = &hint;
  step.paperController = &Paper(scene, parts.levelRoot);
  step.paperPositionIn = &Point(scene, parts.levelRoot, "PaperPositionIn", {-45, 0, 8});
  step.woodSurfaceMaterial = parts.woodSurfaceMaterial;
  step.woodPaintMaterial_Shadow = std::make_shared<Material>(BoardPaintShader::kShadowName);
  step.woodPaintMaterial_Decor = std::make_shared<Material>(BoardPaintShader::kDecorName);
  step.sfxPaperStick = &Sound(scene, step.transform(), "PaperStick", SoundLibrary::kPaperStick, false);
  step.sfxPaperPeel = &Sound(scene, step.transform(), "PaperPeel", SoundLibrary::kPeelLoop, false);
}

}  // namespace

WoodCarveSprayStep& BoardPaintBuilder::AddWoodCarveSpray(const BoardPaintParts& parts) {
  Scene& scene = parts.scene;
  SceneObject& object = scene.CreateObject("WoodCarveSprayStep", &parts.levelRoot);
  auto& step = object.AddComponent<WoodCarveSprayStep>();
  step.woodPaintMaterial_Full = std::make_shared<Material>(BoardPaintShader::kMaskFillName);

  SceneObject& screen = UiKit::MakeRect(scene, parts.ui, "WoodCarvePaintUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(screen).StretchToParent();
  auto& view = screen.AddComponent<WoodCarvePaintUIView>();
  view.rectTransformCanvas = &RectTransform::Of(parts.ui.sceneObject());
  TutorialCurl& hint = Hint(scene, screen.transform());
  view.tutorialCurl = &hint;
  screen.SetActive(false);
  step.sprayView = &view;
  WireBase(parts, step, hint);
  return step;
}

WoodLaserSprayStep& BoardPaintBuilder::AddWoodLaserSpray(const BoardPaintParts& parts,
                                                         WoodLaserSkinCustomization* customization) {
  Scene& scene = parts.scene;
  Transform& root = parts.levelRoot;
  SceneObject& object = scene.CreateObject("WoodLaserSprayStep", &root);
  auto& step = object.AddComponent<WoodLaserSprayStep>();
  step.woodPaintMaterial_Color = std::make_shared<Material>(BoardPaintShader::kLayerName);

  // The can leans in from the right, nozzle down at the board.
  ColorPainter& painter = SprayStepScene::Can(scene, root, GameAssets::Instance().skins().BrushDot());
  SceneObject& canRoot = painter.sceneObject();
  canRoot.transform().SetLocalEulerAngles({65, -20, 0});
  // The lathe's can, sized for a board (the root's own scale bounces).
  painter.bodyPivot->transform().localScale = Vector3(kCanScale);
  painter.gradientTimeEvaluator = AnimationCurve::Linear(0, 0, 1, 1);
  painter.sfx = &Sound(scene, *canRoot.transform().parent(), "SprayHiss", SoundLibrary::kSprayLoop, true);
  painter.sfx->sceneObject().SetActive(true);
  auto& sprayer = canRoot.AddComponent<SprayPainterController>();
  sprayer.painter = &painter;
  sprayer.sprayPoint = &canRoot;
  sprayer.material = std::make_shared<Material>(BoardPaintShader::kSprayStampName);
  sprayer.material->SetMainTexture(painter.brushTexture.get());
  step.painterController = &sprayer;
  // It waits over the paper's far right, in sight in a narrow window and clear
  // of the colour bar in a wide one, where the bar goes beside the paper's near side.
  step.painterStartPoint = &Point(scene, root, "PainterStartPoint", {9, 13, 6});
  step.painterHidePoint = &Point(scene, root, "PainterHidePoint", {70, 22, -20});
  canRoot.transform().localPosition = step.painterHidePoint->transform().localPosition;
  canRoot.SetActive(false);

  if (!customization) customization = &object.AddComponent<WoodLaserSkinCustomization>();
  customization->sprayer = &sprayer;
  if (!customization->woodSurfaceMaterial) customization->woodSurfaceMaterial = parts.woodSurfaceMaterial;

  // The screen: reset and finish at the top, the colour bar along the bottom.
  SceneObject& screen = UiKit::MakeRect(scene, parts.ui, "WoodLaserSprayUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(screen).StretchToParent();
  screen.SetActive(false);
  auto [bar, content] = UiKit::MakeScrollBar(scene, screen.transform(), "sprayBar", {0.5f, 0}, {0, kBarBottom},
                                             {kBarWidth, kBarHeight}, {0, 0}, {kBarWidth, kBarHeight});
  auto& view = screen.AddComponent<WoodLaserSprayUIView>();
  static const TagUnlockSpawner tags = TagUnlockSpawner::MakeDefault();
  view.tagUnlockSpawner = &tags;
  view.skinCustomization = customization;
  // Whole columns: the first as far from the bar's side as the swatches are from each other.
  SprayStepScene::LayColorBar(scene, content, view.colorBar, kGap);
  const UiKit::StepControls top = UiKit::MakeStepControls(scene, screen.transform());
  Handle<WoodLaserSprayUIView> h(&view);
  top.reset.onClick.Add([h] {
    if (h) h->ResetState();
  });
  top.done.onClick.Add([h] {
    if (h) h->Finish();
  });
  view.buttonReset = &top.reset.sceneObject();
  view.buttonFinish = &top.done.sceneObject();
  // On a wide window the bar goes beside the board, as the lathe's bars do.
  auto& layout = screen.AddComponent<PaintStepLayout>();
  layout.topControls = {&RectTransform::Of(top.reset.sceneObject()), &RectTransform::Of(top.done.sceneObject())};
  layout.bars = {&RectTransform::Of(bar)};
  TutorialCurl& hint = Hint(scene, screen.transform());
  view.tutorialCurl = &hint;
  step.sprayView = &view;
  WireBase(parts, step, hint);
  return step;
}

}  // namespace ws
