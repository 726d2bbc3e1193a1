/*
 * Builds the workshop screens for the pattern and decal painting steps and returns the step
 * component, or null when the stage lacks a part it needs. Both builders follow one path: present
 * the piece, hide the screen, create the step with its textures and renderer, add the top buttons,
 * then add a view whose bars are filled with item buttons. FinishingSetup carries the inputs in
 * and takes the step's own reset back out. The step lives under the stage root, its view on the
 * screen object.
 */
#include "content/PaintStepScreens.h"

#include "content/FinishingPlayScene.h"
#include "content/GameAudio.h"
#include "content/UiKit.h"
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
#include "progress/TextLocalize.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningDecalPaintStep.h"
#include "woodturning/WoodturningDecalUIView.h"
#include "woodturning/WoodturningPatternPaintStep.h"
#include "woodturning/WoodturningPatternUIView.h"
#include "woodturning/paint/Painter.h"
#include "woodturning/paint/PatternPaintShader.h"
#include "woodturning/paint/UVSpaceBrushShader.h"

namespace ws {

namespace {

constexpr float kCell = 140;
constexpr float kBarHeight = 190;
constexpr int kStartButtons = 6;
// Where the spray step leaves the piece: upright, nearer the camera.
const Vector3 kPresentPosition{0, -1, -6};
// A decal's side in world units at the piece: about a quarter of a phone
// screen's width in portrait, and the same share of the piece on any screen.
constexpr float kDecalWorldSize = 1.42f;

// The quarter turn about Z is multiplied onto the rotation the piece already has, so a second call
// would turn it another 90 degrees. The position is simply overwritten.
void PresentPiece(WoodShapeController& wood) {
  Transform& t = wood.transform();
  t.localRotation = glm::normalize(glm::angleAxis(90.0f * kDeg2Rad, Vector3(0, 0, 1)) * t.localRotation);
  t.localPosition = kPresentPosition;
}

// A white panel along the bottom with a scrolling content; returns the content.
RectTransform& MakeBar(Scene& scene, Transform& ui, const char* name, float y) {
  return UiKit::MakeScrollBar(scene, ui, name, {0.5f, 0}, {0, y}, {1040, kBarHeight}, {0, 0.5f}, {1040, kBarHeight})
      .content;
}

// A cream item button centred at `x`, with a picture child named `pictureName`.
template <class B>
B& MakeItemButton(Scene& scene, Transform& parent, const char* name, float x, const char* pictureName,
                  Vector2 pictureSize, Handle<Image> B::*picture) {
  // The button's own image doubles as the face that the selection colours apply to. The template
  // parameter B decides which selection component is attached, and the caller names the field of B
  // that receives the picture.
  Button& b = UiKit::MakeButton(scene, parent, name, "", Palette::kCream, {0, 0.5f}, {x, 6}, {kCell, kCell});
  RectTransform::Of(b.sceneObject()).pivot = {0.5f, 0.5f};
  auto& select = b.sceneObject().AddComponent<B>();
  select.button = &b;
  select.image = b.GetComponent<Image>();
  select.rectTransform = &RectTransform::Of(b.sceneObject());
  select.deselectedColor = Palette::kCream;
  select.selectedColor = Palette::kSun;
  // Comes after the image and both colours are assigned, so the unselected state starts from
  // complete data.
  select.SetSelected(false);
  SceneObject& pic = UiKit::MakeRect(scene, b.transform(), pictureName, {0.5f, 0.5f}, {0, 0}, pictureSize);
  RectTransform::Of(pic).pivot = {0.5f, 0.5f};
  auto& image = pic.AddComponent<Image>();
  // The picture covers much of the button, so it must not take the touch meant for the button
  // beneath it.
  image.raycastTarget = false;
  // A pointer to member lets one builder serve three button types: with
  // &ButtonSelectDecal::decalImage this line sets decalImage.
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
  // Half of the 96 unit side, which rounds the square swatch into a full circle.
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
  // Each x is a button's centre. The first lies at 30 + 70 = 100, which leaves a 30 unit margin to
  // its left edge, and each later one is 140 plus the bar's spacing further on. The bar's spacing
  // is read here, so it has to be set before this call.
  bar.content = &content;
  bar.cellSize = kCell;
  for (int i = 0; i < kStartButtons; ++i)
    bar.startButtons.push_back(&make(scene, content.transform(), 30 + kCell / 2 + i * (kCell + bar.spacing)));
  // The lambda holds just a plain function pointer, so it stays valid after FillBar returns. It
  // makes the button at x 0, so whoever asks for one has to place it.
  bar.buttonTemplate = [make](Scene& s, Transform* parent) -> SceneObject& {
    return make(s, *parent, 0).sceneObject();
  };
}

// Reset and done at the top, calling the level's; the step's own reset for a
// level of that step alone.
template <class Step>
void TopButtons(FinishingSetup& setup, Transform& ui, Step& step) {
  // The callbacks are copied into the buttons, so onReset and onDone must be set in the setup
  // before the screen is built; a later change would not reach the buttons. An empty callback
  // makes the press do nothing.
  auto [reset, done] = UiKit::MakeStepControls(setup.scene, ui);
  reset.onClick.Add([reset = setup.onReset] {
    if (reset) reset();
  });
  done.onClick.Add([done = setup.onDone] {
    if (done) done();
  });
  // The setup may keep resetStep longer than the step lives. Holding a handle instead of a
  // reference turns a late call into a no-op.
  Handle<Step> h(&step);
  setup.resetStep = [h] {
    if (h) h->ResetState();
  };
}

// The views store the address of this object, so it must outlive them. A function static does, and
// it is built on first use and shared by both screens.
const TagUnlockSpawner& Tags() {
  static const TagUnlockSpawner tags = TagUnlockSpawner::MakeDefault();
  return tags;
}

}  // namespace

StepBase* PaintStepScreens::Pattern(FinishingSetup& setup) {
  Scene& scene = setup.scene;
  WorkshopStage& stage = setup.stage;
  // Checked before anything is moved or created, so a null result leaves the stage as it was.
  if (!stage.rig.wood || !stage.ui) return nullptr;
  PresentPiece(*stage.rig.wood);
  // Built hidden: the bars fill when the step first shows its screen.
  SceneObject& ui = *stage.ui;
  ui.SetActive(false);

  SceneObject& holder = scene.CreateObject("WoodturningPatternPaintStep", &stage.root->transform());
  auto& step = holder.AddComponent<WoodturningPatternPaintStep>();
  step.SetTexture(setup.targetPaintTexture, setup.renderPassTempTexture, setup.targetCachedTexture);
  step.patternPaintMaterial = std::make_shared<Material>(PatternPaintShader::kName);
  // A single fully transparent pixel serves as the clear source. Apply has to follow SetPixel for
  // the written pixel to reach the texture used for drawing.
  step.clearTexture = std::make_shared<Texture2D>(1, 1);
  step.clearTexture->SetPixel(0, 0, Color(0, 0, 0, 0));
  step.clearTexture->Apply();
  step.subjectRenderer = stage.rig.wood->GetComponent<MeshRenderer>();
  step.objectUI = &ui;

  TopButtons(setup, ui.transform(), step);
  auto& view = ui.AddComponent<WoodturningPatternUIView>();
  view.stepPattern = &step;
  view.tagUnlockSpawner = &Tags();
  // The two bars are 220 apart and 190 high, which leaves a 30 unit gap between the patterns and
  // the colours below them.
  FillBar(view.patternBar, scene, MakeBar(scene, ui.transform(), "patternBar", 430), &PatternButton);
  FillBar(view.colorBar, scene, MakeBar(scene, ui.transform(), "colorBar", 210), &ColorButton);
  return &step;
}

StepBase* PaintStepScreens::Decal(FinishingSetup& setup) {
  Scene& scene = setup.scene;
  WorkshopStage& stage = setup.stage;
  // Unlike the pattern step, this one is also handed the camera, so a stage without one is turned
  // down too.
  if (!stage.rig.wood || !stage.ui || !stage.rig.camera) return nullptr;
  PresentPiece(*stage.rig.wood);
  SceneObject& ui = *stage.ui;
  ui.SetActive(false);

  SceneObject& holder = scene.CreateObject("WoodturningDecalPaintStep", &stage.root->transform());
  auto& painter = holder.AddComponent<Painter>();
  auto& sound = holder.AddComponent<AudioSource>();
  // When the scene has no GameAudio the source keeps no clip from here, and the rest of the screen
  // is still built.
  if (auto* audio = scene.FindObjectOfType<GameAudio>()) sound.clip = audio->library.Get(SoundLibrary::kPaperStick);
  auto& step = holder.AddComponent<WoodturningDecalPaintStep>();
  step.SetTexture(setup.targetPaintTexture, setup.renderPassTempTexture, setup.targetCachedTexture);
  step.uvSpaceMaterial = std::make_shared<Material>(UVSpaceBrushShader::kName);
  step.subjectRenderer = stage.rig.wood->GetComponent<MeshRenderer>();
  // The view below gets this same painter, so the decal bar and the step work on one instance.
  step.painter = &painter;
  step.decalWorldSize = kDecalWorldSize;
  step.objectUI = &ui;
  step.audioSourceDecal = &sound;
  step.camera = stage.rig.camera;

  TopButtons(setup, ui.transform(), step);
  auto& view = ui.AddComponent<WoodturningDecalUIView>();
  view.painter = &painter;
  view.tagUnlockSpawner = &Tags();
  FillBar(view.decalBar, scene, MakeBar(scene, ui.transform(), "decalBar", 210), &DecalButton);
  return &step;
}

}  // namespace ws
