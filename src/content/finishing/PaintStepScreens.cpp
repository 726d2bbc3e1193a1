/*
 * Builds the pattern and decal steps of the lathe together with their screens. Each factory checks
 * the stage, hides the screen object, creates the step and hands it the level's textures, then
 * adds the top controls, the view with its item bars and the layout, and finally stands the piece
 * upright. The helpers above the factories are shared: MakeItemButton makes any kind of item
 * button, and FillBar fills a bar through a function that makes one kind. Clicks on the top
 * controls go to the level that hosts the step, not to the step itself.
 */
#include "content/finishing/PaintStepScreens.h"

#include "content/finishing/FinishingPlayScene.h"
#include "content/sound/GameAudio.h"
#include "content/finishing/PaintStepLayout.h"
#include "economy/UiKit.h"
#include "content/finishing/UprightPiecePlacement.h"
#include "economy/ButtonSelectColor.h"
#include "economy/ButtonSelectDecal.h"
#include "economy/ButtonSelectPattern.h"
#include "economy/TagUnlockSpawner.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "paint/Painter.h"
#include "paint/PatternPaintShader.h"
#include "paint/UVSpaceBrushShader.h"
#include "progress/TextLocalize.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningDecalPaintStep.h"
#include "woodturning/WoodturningDecalUIView.h"
#include "woodturning/WoodturningPatternPaintStep.h"
#include "woodturning/WoodturningPatternUIView.h"

namespace ws {

namespace {

// Side of an item button in canvas units. The bars get the same number as their cell size, so the
// buttons and the bar's spacing agree.
constexpr float kCell = 140;
// The bars are placed at 430 and 210, which are 220 apart, so this height leaves a gap of 30
// between them. A taller bar needs new positions as well.
constexpr float kBarHeight = 190;
// Buttons made along with the bar; further ones come from the bar's template.
constexpr int kStartButtons = 6;
// A decal's side in world units at the piece: about a quarter of a phone
// screen's width in portrait, and the same share of the piece on any screen.
constexpr float kDecalWorldSize = 1.42f;

// The screen's layout joins the stage's placement, and the piece stands
// upright; a step played alone stands it at its place at once (in a whole
// level the cut step stands it back on the lathe, and the spray step brings
// it up; the placement moves it on as the screen shows).
void PresentPiece(FinishingSetup& setup, PaintStepLayout& layout) {
  WoodShapeController& wood = *setup.stage.rig.wood;
  UprightPiecePlacement& placement = UprightPiecePlacement::Of(*setup.stage.root);
  placement.camera = setup.stage.rig.camera;
  placement.piece = &wood.sceneObject();
  placement.screens.push_back(&layout);
  // A step played alone asks for its pose right away. In a whole level the piece takes the
  // position the placement shows now, at scale 1, so it does not jump to this screen's place while
  // the level is still being built.
  const UprightPiecePlacement::Pose pose =
      setup.playedAlone ? placement.Place(layout) : UprightPiecePlacement::Pose{placement.shownPosition, 1};
  Transform& t = wood.transform();
  // The quarter turn is multiplied on the left, so it goes about the parent's z axis whichever way
  // the piece is turned: what pointed along x now points along y. It adds to the present rotation
  // instead of replacing it.
  t.localRotation = glm::normalize(glm::angleAxis(90.0f * kDeg2Rad, Vector3(0, 0, 1)) * t.localRotation);
  t.localPosition = pose.position;
  t.localScale = Vector3(pose.scale);
}

// A white panel along the bottom with a scrolling content.
UiKit::ScrollBar MakeBar(Scene& scene, Transform& ui, const char* name, float y) {
  return UiKit::MakeScrollBar(scene, ui, name, {0.5f, 0}, {0, y}, {1040, kBarHeight}, {0, 0.5f}, {1040, kBarHeight});
}

// A cream item button centred at `x`, with a picture child named `pictureName`.
template <class B>
B& MakeItemButton(Scene& scene, Transform& parent, const char* name, float x, const char* pictureName,
                  Vector2 pictureSize, Handle<Image> B::*picture) {
  Button& b = UiKit::MakeButton(scene, parent, name, "", Palette::kCream, {0, 0.5f}, {x, 6}, {kCell, kCell});
  // With the pivot in the middle, the x passed in is the button's centre, which is what FillBar
  // works out.
  RectTransform::Of(b.sceneObject()).pivot = {0.5f, 0.5f};
  auto& select = b.sceneObject().AddComponent<B>();
  select.button = &b;
  select.image = b.GetComponent<Image>();
  select.rectTransform = &RectTransform::Of(b.sceneObject());
  select.deselectedColor = Palette::kCream;
  select.selectedColor = Palette::kSun;
  // Called once the image and both colours are set, so the unselected look has what it draws with.
  select.SetSelected(false);
  SceneObject& pic = UiKit::MakeRect(scene, b.transform(), pictureName, {0.5f, 0.5f}, {0, 0}, pictureSize);
  RectTransform::Of(pic).pivot = {0.5f, 0.5f};
  auto& image = pic.AddComponent<Image>();
  // The picture lies over the button and would otherwise take the presses meant for it.
  image.raycastTarget = false;
  // The member pointer says which field of B holds the picture, so this one function fills
  // patternImage, gradientImage or decalImage.
  select.*picture = &image;
  UiKit::AddLockedLook(scene, select, image);
  return select;
}

ButtonUnlockBase& PatternButton(Scene& scene, Transform& parent, float x) {
  auto& b = MakeItemButton<ButtonSelectPattern>(scene, parent, "patternButton", x, "Pattern", {112, 112},
                                                 &ButtonSelectPattern::patternImage);
  b.patternImage->color = Palette::kInk;
  b.patternImage->shape = ImageShape::RoundedRect;
  b.patternImage->cornerRadius = 24;
  return b;
}

ButtonUnlockBase& ColorButton(Scene& scene, Transform& parent, float x) {
  auto& b = MakeItemButton<ButtonSelectColor>(scene, parent, "colorButton", x, "Swatch", {96, 96},
                                               &ButtonSelectColor::gradientImage);
  b.gradientImage->shape = ImageShape::RoundedRect;
  // Half the swatch's side of 96, which rounds it into a full circle.
  b.gradientImage->cornerRadius = 48;
  return b;
}

ButtonUnlockBase& DecalButton(Scene& scene, Transform& parent, float x) {
  auto& b = MakeItemButton<ButtonSelectDecal>(scene, parent, "decalButton", x, "Decal", {116, 116},
                                               &ButtonSelectDecal::decalImage);
  b.decalImage->preserveAspect = true;
  return b;
}

using MakeButtonFn = ButtonUnlockBase& (*)(Scene&, Transform&, float);

// Start buttons from the first column on, and the template copies are made from.
void FillBar(ItemBar& bar, Scene& scene, RectTransform& content, MakeButtonFn make) {
  bar.content = &content;
  bar.cellSize = kCell;
  // Centres start half a cell past a margin of 30: the first is at 30 + 70 = 100, so its left edge
  // is at 30, and each next one is a cell and the bar's spacing further on.
  for (int i = 0; i < kStartButtons; ++i)
    bar.startButtons.push_back(&make(scene, content.transform(), 30 + kCell / 2 + i * (kCell + bar.spacing)));
  // Captures only a plain function pointer, so it stays usable after this function returns. A copy
  // is made at x 0, and its place in the bar has to be set by whoever asks for it.
  bar.buttonTemplate = [make](Scene& s, Transform* parent) -> SceneObject& {
    return make(s, *parent, 0).sceneObject();
  };
}

// Reset and done at the top, calling the level's; the step's own reset for a
// level of that step alone.
template <class Step>
UiKit::StepControls TopButtons(FinishingSetup& setup, Transform& ui, Step& step) {
  const UiKit::StepControls controls = UiKit::MakeStepControls(setup.scene, ui);
  auto& [reset, done] = controls;
  // Each click handler owns a copy of the callback, because the setup may be gone by the time of a
  // click. An empty callback makes the control do nothing.
  reset.onClick.Add([reset = setup.onReset] {
    if (reset) reset();
  });
  done.onClick.Add([done = setup.onDone] {
    if (done) done();
  });
  Handle<Step> h(&step);
  // Filled for either kind of level, but it is the level of a single step that calls it. The
  // Handle lets it outlive the step.
  setup.resetStep = [h] {
    if (h) h->ResetState();
  };
  return controls;
}

const TagUnlockSpawner& Tags() {
  // One spawner serves every screen. The views keep its address, so it is static and lives as long
  // as the program.
  static const TagUnlockSpawner tags = TagUnlockSpawner::MakeDefault();
  return tags;
}

}  // namespace

StepBase* PaintStepScreens::Pattern(FinishingSetup& setup) {
  Scene& scene = setup.scene;
  WorkshopStage& stage = setup.stage;
  // Checked before anything is changed, so a null return leaves the stage as it was.
  if (!stage.rig.wood || !stage.ui) return nullptr;
  // Built hidden: the bars fill when the step first shows its screen.
  SceneObject& ui = *stage.ui;
  ui.SetActive(false);

  SceneObject& holder = scene.CreateObject("WoodturningPatternPaintStep", &stage.root->transform());
  auto& step = holder.AddComponent<WoodturningPatternPaintStep>();
  // The step only borrows these textures; the level that created them releases them.
  step.SetTexture(setup.targetPaintTexture, setup.renderPassTempTexture, setup.targetCachedTexture);
  step.patternPaintMaterial = std::make_shared<Material>(PatternPaintShader::kName);
  // One transparent pixel is enough, as it reads the same wherever it is sampled.
  step.clearTexture = std::make_shared<Texture2D>(1, 1);
  step.clearTexture->SetPixel(0, 0, Color(0, 0, 0, 0));
  step.clearTexture->Apply();
  step.subjectRenderer = stage.rig.wood->GetComponent<MeshRenderer>();
  step.objectUI = &ui;

  const UiKit::StepControls top = TopButtons(setup, ui.transform(), step);
  auto& view = ui.AddComponent<WoodturningPatternUIView>();
  view.stepPattern = &step;
  view.tagUnlockSpawner = &Tags();
  const UiKit::ScrollBar patterns = MakeBar(scene, ui.transform(), "patternBar", 430);
  FillBar(view.patternBar, scene, patterns.content, &PatternButton);
  const UiKit::ScrollBar colors = MakeBar(scene, ui.transform(), "colorBar", 210);
  FillBar(view.colorBar, scene, colors.content, &ColorButton);
  auto& layout = ui.AddComponent<PaintStepLayout>();
  layout.topControls = {&RectTransform::Of(top.reset.sceneObject()), &RectTransform::Of(top.done.sceneObject())};
  // The layout moves both bars together. When it lets them down, the lowest, at 210, goes to its
  // margin of 40, and the pattern bar goes from 430 to 430 - 210 + 40 = 260, so the gap between
  // them stays.
  layout.bars = {&RectTransform::Of(patterns.bar), &RectTransform::Of(colors.bar)};
  // Comes after the layout has its controls and bars, because a step played alone is placed
  // against that layout at once.
  PresentPiece(setup, layout);
  return &step;
}

StepBase* PaintStepScreens::Decal(FinishingSetup& setup) {
  Scene& scene = setup.scene;
  WorkshopStage& stage = setup.stage;
  // The camera is required here as well, since the decal step is given it.
  if (!stage.rig.wood || !stage.ui || !stage.rig.camera) return nullptr;
  SceneObject& ui = *stage.ui;
  ui.SetActive(false);

  SceneObject& holder = scene.CreateObject("WoodturningDecalPaintStep", &stage.root->transform());
  // The painter is shared: the step and the view below are both given this one, so they work on
  // the same object.
  auto& painter = holder.AddComponent<Painter>();
  auto& sound = holder.AddComponent<AudioSource>();
  if (auto* audio = scene.FindObjectOfType<GameAudio>()) sound.clip = audio->library.Get(SoundLibrary::kPaperStick);
  auto& step = holder.AddComponent<WoodturningDecalPaintStep>();
  step.SetTexture(setup.targetPaintTexture, setup.renderPassTempTexture, setup.targetCachedTexture);
  step.uvSpaceMaterial = std::make_shared<Material>(UVSpaceBrushShader::kName);
  step.subjectRenderer = stage.rig.wood->GetComponent<MeshRenderer>();
  step.painter = &painter;
  step.decalWorldSize = kDecalWorldSize;
  step.objectUI = &ui;
  step.audioSourceDecal = &sound;
  step.camera = stage.rig.camera;

  const UiKit::StepControls top = TopButtons(setup, ui.transform(), step);
  auto& view = ui.AddComponent<WoodturningDecalUIView>();
  view.painter = &painter;
  view.tagUnlockSpawner = &Tags();
  // Stands where the lower of the two pattern screen bars does, so a lone bar leaves the room
  // above it to the piece.
  const UiKit::ScrollBar decals = MakeBar(scene, ui.transform(), "decalBar", 210);
  FillBar(view.decalBar, scene, decals.content, &DecalButton);
  auto& layout = ui.AddComponent<PaintStepLayout>();
  layout.topControls = {&RectTransform::Of(top.reset.sceneObject()), &RectTransform::Of(top.done.sceneObject())};
  layout.bars = {&RectTransform::Of(decals.bar)};
  PresentPiece(setup, layout);
  return &step;
}

}  // namespace ws
