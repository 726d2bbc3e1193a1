/*
 * Assembles the spray paint step on an existing finishing stage: a finger painter, a spray can
 * with its mist and two rest poses, the colour bar, the mode switch and the top buttons. Build
 * makes the step first and fills in its links as the parts appear, because the switch, the can's
 * rests and the layout need objects made before them. Both painters and the colour bar are tied to
 * the same customization, which is what connects the bar to them. The piece is placed last, once
 * the controls that frame it are known to the layout.
 */
#include "content/finishing/SprayStepScene.h"

#include "content/finishing/FinishingPlayScene.h"
#include "content/art/GameAssets.h"
#include "content/sound/GameAudio.h"
#include "content/finishing/PaintStepLayout.h"
#include "content/art/SprayCanModel.h"
#include "content/finishing/SprayCanRest.h"
#include "content/finishing/SprayDroplets.h"
#include "economy/UiKit.h"
#include "content/finishing/UprightPiecePlacement.h"
#include "economy/TagUnlockSpawner.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "paint/Painter.h"
#include "paint/UVSpaceBrushShader.h"
#include "paint/VertexColorShader.h"
#include "progress/TextLocalize.h"
#include "woodturning/ButtonSpraySwitch.h"
#include "level/ColorPainter.h"
#include "paint/SprayCanSkin.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningSkinCustomization.h"
#include "woodturning/WoodturningSprayPaintStep.h"
#include "woodturning/WoodturningSprayUIView.h"

namespace ws {

namespace {

constexpr float kCell = SprayStepScene::kCell;
constexpr float kPad = 24;
constexpr int kStartButtons = 7;
// Two rows of cells, the gap of 10 between them, and the padding above and below: 2 * kCell + 58.
constexpr float kBarHeight = 2 * kCell + 10 + 2 * kPad;
// Clear of the advert banner along the bottom.
constexpr float kBarBottom = 220;

}  // namespace

// Serves two callers: ColorBar makes its start buttons with it, and the view keeps it as the
// template for its buttons. The signature has to suit that template, and parent must not be null,
// as it is dereferenced at once. The centred pivot makes a position mean the button's middle.
SceneObject& SprayStepScene::SwatchButton(Scene& scene, Transform* parent) {
  Button& b = UiKit::MakeButton(scene, *parent, "buttonColor", "", Palette::kCream, {0, 0}, {0, 0}, {kCell, kCell});
  RectTransform::Of(b.sceneObject()).pivot = {0.5f, 0.5f};
  auto& select = b.sceneObject().AddComponent<ButtonSelectColor>();
  select.button = &b;
  select.image = b.GetComponent<Image>();
  select.rectTransform = &RectTransform::Of(b.sceneObject());
  select.deselectedColor = Palette::kCream;
  select.selectedColor = Palette::kSun;
  SceneObject& swatch = UiKit::MakeRect(scene, b.transform(), "Swatch", {0.5f, 0.5f}, {0, 3}, {104, 104});
  RectTransform::Of(swatch).pivot = {0.5f, 0.5f};
  auto& image = swatch.AddComponent<Image>();
  image.shape = ImageShape::RoundedRect;
  image.cornerRadius = 30;
  image.raycastTarget = false;
  select.gradientImage = &image;
  // Comes after the images and both colours are linked, so that the button starts out in its
  // deselected look.
  select.SetSelected(false);
  UiKit::AddLockedLook(scene, select, image);
  return b.sceneObject();
}

namespace {

WoodturningSprayUIView& ColorBar(Scene& scene, Transform& ui, WoodturningSkinCustomization& customization) {
  auto [bar, content] = UiKit::MakeScrollBar(scene, ui, "sprayBar", {0.5f, 0}, {0, kBarBottom}, {1040, kBarHeight},
                                             {0, 0}, {1040, kBarHeight});

  // Wired while inactive: the bar fills itself when it is first shown.
  bar.SetActive(false);
  auto& view = bar.AddComponent<WoodturningSprayUIView>();
  // The view keeps only a pointer, so the spawner is static: it outlives this call and is shared
  // by all bars built here.
  static const TagUnlockSpawner tags = TagUnlockSpawner::MakeDefault();
  view.tagUnlockSpawner = &tags;
  view.skinCustomization = &customization;
  view.colorBar.content = &content;
  view.colorBar.buttonTemplate = &SprayStepScene::SwatchButton;
  for (int i = 0; i < kStartButtons; ++i) {
    SceneObject& b = SprayStepScene::SwatchButton(scene, &content.transform());
    // The middle of the first cell in the upper row: the padding, the lower row and the gap, then
    // half a cell more.
    RectTransform::Of(b).anchoredPosition = {kPad + kCell / 2, kPad + kCell + 10 + kCell / 2};
    view.colorBar.startButtons.push_back(b.GetComponent<ButtonSelectColor>());
  }
  bar.SetActive(true);
  return view;
}

// The mode switch: a labelled chip for each mode with a sun glow behind it.
// Each mode's chip names the other mode, what a tap switches to: a switch
// that named the mode in force would read as an action ("SPRAY CAN" while
// the can already sprays).
ButtonSpraySwitch& ModeSwitch(Scene& scene, Transform& ui, WoodturningSprayPaintStep& step) {
  Button& b = UiKit::MakeButton(scene, ui, "buttonSwitchMode", "", Palette::kTeal, {1, 0},
                                {-40, kBarBottom + kBarHeight + 30}, {300, 120});
  // Pinned by its lower right corner, the switch stays 40 units from the screen's right edge and
  // 30 above the colour bar, whatever its own size.
  RectTransform::Of(b.sceneObject()).pivot = {1, 0};
  auto& look = b.sceneObject().AddComponent<ButtonSpraySwitch>();
  // Makes one layer of the switch. A glow is 324 by 144 against the chip's 300 by 120, so it shows
  // 12 units on each side, and its corner radius grows by the same 12, from 40 to 52. Glows start
  // at alpha zero and carry no label.
  auto image = [&](const char* name, const char* label, const char* key, bool glow) -> Image& {
    SceneObject& o = UiKit::MakeRect(scene, b.transform(), name, {0.5f, 0.5f}, {0, 0},
                                     glow ? Vector2(324, 144) : Vector2(300, 120));
    RectTransform::Of(o).pivot = {0.5f, 0.5f};
    auto& img = o.AddComponent<Image>();
    img.shape = ImageShape::RoundedRect;
    img.cornerRadius = glow ? 52 : 40;
    img.color = glow ? Color(1, 1, 1, 0) : Palette::kTeal;
    img.raycastTarget = false;
    if (glow) {
      img.sprite = {};
      img.color = {1, 0.77f, 0.19f, 0};
    } else {
      Text& text = UiKit::MakeLabel(scene, o.transform(), "Label", label, 50, Palette::kWhite);
      auto& localize = text.sceneObject().AddComponent<TextLocalize>();
      localize.textComponent = &text;
      localize.key = key;
      // Called after the component and the key are set, since the localized text depends on both.
      localize.UpdateText();
    }
    return img;
  };
  // Each glow is created before its chip, so that as the earlier sibling it is drawn behind it.
  look.imageSprayGlow = &image("imageSprayGlow", "", "", true);
  look.imageSprayNormal = &image("imageSprayNormal", "USE FINGER", "button_use_finger", false);
  look.imageFingerGlow = &image("imageFingerGlow", "", "", true);
  look.imageFingerNormal = &image("imageFingerNormal", "USE CAN", "button_use_can", false);
  // Zero at both ends with the peak halfway, so a glow rises and dies away without a jump.
  look.glowAnimationCurve = {{0, 0}, {0.5f, 1}, {1, 0}};
  Handle<WoodturningSprayPaintStep> h(&step);
  b.onClick.Add([h] {
    if (h) h->SwitchMode();
  });
  return look;
}

// Null when the scene has no GameAudio; the source is then built without a clip.
std::shared_ptr<AudioClip> Hiss(Scene& scene) {
  auto* audio = scene.FindObjectOfType<GameAudio>(true);
  return audio ? audio->library.Get(SoundLibrary::kSprayLoop) : nullptr;
}

// Used twice by Build, so the step and the can each own a source and can play or stop without
// cutting the other off.
AudioSource& HissSource(SceneObject& o, Scene& scene) {
  auto& source = o.AddComponent<AudioSource>();
  source.clip = Hiss(scene);
  source.loop = true;
  source.volume = 0.6f;
  source.outputAudioMixerGroup = AudioSystem::Instance().effectGroup();
  return source;
}

}  // namespace

// Returns null before creating anything when the stage has no wood. The stage's root, ui and
// customization must exist, and the setup's textures are handed to the step as they are now. On
// success setup.resetStep is replaced.
StepBase* SprayStepScene::Build(FinishingSetup& setup) {
  Scene& scene = setup.scene;
  WorkshopStage& stage = setup.stage;
  if (!stage.rig.wood) return nullptr;
  Transform& root = stage.root->transform();

  SceneObject& stepObject = scene.CreateObject("WoodturningSprayPaintStep", &root);
  auto& step = stepObject.AddComponent<WoodturningSprayPaintStep>();
  step.SetTexture(setup.targetPaintTexture, setup.renderPassTempTexture, setup.targetCachedTexture);
  step.uvSpaceMaterial = std::make_shared<Material>(UVSpaceBrushShader::kName);
  step.woodShapeController = stage.rig.wood;
  step.cameraGame = stage.rig.camera;
  step.objectUI = stage.ui;
  step.audioSourceSpray = &HissSource(stepObject, scene);

  auto& finger = stepObject.AddComponent<Painter>();
  finger.brushTexture = setup.assets.skins().BrushDot();
  // The brush scales with the screen: at a width of 1080 pixels it is 129.6. The width is read
  // once, here.
  finger.brushSize = 0.12f * static_cast<float>(Screen::width);
  step.fingerPainter = &finger;

  SceneObject& aim = scene.CreateObject("SprayRaycast", &root);
  step.meshColliderRaycast = &aim.AddComponent<MeshCollider>();
  aim.SetActive(false);

  // The can rests low on either side, nozzle up at the piece.
  for (auto [name, x, field] : {std::tuple{"PainterStartLeft", -2.4f, &step.painterStartPointLeft},
                                std::tuple{"PainterStartRight", 2.4f, &step.painterStartPointRight}}) {
    SceneObject& rest = scene.CreateObject(name, &root);
    rest.transform().localPosition = {x, -4.6f, -9.5f};
    // The turn mirrors with the side: x = -2.4 gives 14.4 degrees and x = 2.4 gives -14.4, so each
    // rest faces in towards the middle.
    rest.transform().SetLocalEulerAngles({-18, -x * 6, 0});
    *field = &rest;
  }

  SprayCanParts can = SprayCanModel::Build(scene, &root, "SprayCan");
  auto& skin = can.root->AddComponent<SprayCanSkin>();
  skin.material = std::make_shared<Material>(VertexColorShader::kName);
  skin.skinMaterial = can.labelMaterial;
  SceneObject& mist = scene.CreateObject("SprayDroplets", &root);
  auto& droplets = mist.AddComponent<SprayDroplets>();
  // The droplets leave from the can's root along its +z, so the mist follows the can while its own
  // object stays put.
  droplets.nozzle = can.root;
  auto& painter = can.root->AddComponent<ColorPainter>();
  painter.brushTexture = setup.assets.skins().BrushDot();
  painter.canSkin = &skin;
  painter.sprayParticleSystem = &droplets;
  // Has to follow the creation of the droplets, whose Awake sets the material they are drawn with;
  // tinting any other would not colour the mist.
  painter.sprayParticleMaterial = droplets.material;
  painter.bodyPivot = can.bodyPivot;
  // A full swing one way, a smaller one of 0.4 back the other way, then rest at zero, where it
  // began.
  painter.swingCurve = {{0, 0}, {0.25f, 1}, {0.6f, -0.4f}, {1, 0}};
  painter.sfx = &HissSource(*can.root, scene);
  step.sprayPainter = &painter;
  can.root->SetActive(false);

  // Both painters are registered, so a colour chosen in the bar has a way to the finger as well as
  // to the can.
  WoodturningSkinCustomization& customization = *stage.customization;
  customization.fingerPainter = &finger;
  customization.sprayPainter = &painter;

  // The screen: reset at the top, the colour bar along the bottom, the mode switch above it.
  Transform& ui = stage.ui->transform();
  const UiKit::StepControls top = UiKit::MakeStepControls(scene, ui);
  auto& [reset, done] = top;
  // The captured reset is a copy of the setup's handler and hides the button's name inside the
  // lambda. An empty handler makes the tap do nothing.
  reset.onClick.Add([reset = setup.onReset] {
    if (reset) reset();
  });
  done.onClick.Add([done = setup.onDone] {
    if (done) done();
  });
  Handle<WoodturningSprayPaintStep> h(&step);
  setup.resetStep = [h] {
    if (h) h->ResetState();
  };
  // The bar and the switch must exist before the rests and the layout below, which keep pointers
  // to their rects.
  WoodturningSprayUIView& bar = ColorBar(scene, ui, customization);
  step.buttonSwitch = &ModeSwitch(scene, ui, step);
  auto& rests = stepObject.AddComponent<SprayCanRest>();
  rests.camera = stage.rig.camera;
  rests.left = step.painterStartPointLeft;
  rests.right = step.painterStartPointRight;
  // SprayCanRest counts a control only where it spans the can's place across the screen, so the
  // switch on the right can lift the right rest and leave the left one alone.
  rests.controls = {&RectTransform::Of(bar.sceneObject()), &RectTransform::Of(step.buttonSwitch->sceneObject())};

  auto& layout = stage.ui->AddComponent<PaintStepLayout>();
  layout.topControls = {&RectTransform::Of(top.reset.sceneObject()), &RectTransform::Of(top.done.sceneObject())};
  layout.bars = {&RectTransform::Of(bar.sceneObject())};
  layout.followers = {&RectTransform::Of(step.buttonSwitch->sceneObject())};
  UprightPiecePlacement& placement = UprightPiecePlacement::Of(*stage.root);
  placement.camera = stage.rig.camera;
  placement.piece = &stage.rig.wood->sceneObject();
  placement.spray = &step;
  // Takes the step's own target before the pose overwrites it a few lines down; swapped round, the
  // placement would be given its own result as the shown position.
  placement.shownPosition = step.targetPosition;
  placement.screens.push_back(&layout);
  // Camera, piece and layout are set by now, and the step takes over both the position and the
  // scale that come back.
  const UprightPiecePlacement::Pose pose = placement.Place(layout);
  step.targetPosition = pose.position;
  step.targetScale = pose.scale;
  return &step;
}

}  // namespace ws
