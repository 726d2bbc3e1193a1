/*
 * Puts the sanding step together inside an existing finishing stage: the sponge with its physics
 * body, dust and sound, the size slider, the buttons and the step component that refers to them.
 * The sponge is made first, because the dust drawing, the slider's view and the step all link to
 * it. Nothing here moves the sponge or cuts wood; the linked components are left to do that.
 * Control comes back through callbacks: the slider calls its view, the buttons call the setup's
 * handlers, and setup.resetStep reaches the step.
 */
#include "content/finishing/SpongePlayStep.h"

#include <tuple>

#include "content/art/DustParticleRenderer.h"
#include "content/finishing/FinishingPlayScene.h"
#include "content/art/GameAssets.h"
#include "content/sound/GameAudio.h"
#include "content/finishing/PaintStepLayout.h"
#include "content/art/SpongeDressing.h"
#include "economy/UiKit.h"
#include "content/finishing/WorkshopStage.h"
#include "engine/Renderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "level/DustParticles.h"
#include "woodturning/Sponge.h"
#include "woodturning/SpongeSizeView.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningSpongeStep.h"

namespace ws {

namespace {

// Where the sponge waits, well below the thickest piece (radius 1.8).
constexpr Vector3 kSpongeStart{0, -2.5f, 0};
// The body's box, inset from the roller so it sinks a little into the wood it presses.
constexpr Vector2 kBox{SpongeDressing::kWidth - 0.08f, 2 * SpongeDressing::kRadius - 0.06f};

// With gravity off the body does not fall from its waiting place, and with rotation frozen a push
// against the wood cannot tilt it.
Sponge& MakeSponge(Scene& scene, Transform& parent, WoodShapeController& wood, Camera* camera) {
  SceneObject& o = scene.CreateObject("Sponge", &parent);
  o.transform().localPosition = kSpongeStart;
  auto& body = o.AddComponent<Rigidbody2D>();
  body.gravityScale = 0;
  body.freezeRotation = true;
  auto& box = o.AddComponent<BoxCollider2D>();
  box.size = kBox;
  box.friction = 0.2f;

  // Child 0 the dust along its top, child 1 the skin.
  SceneObject& dustObject = scene.CreateObject("Dust", &o.transform());
  dustObject.transform().localPosition = {0, SpongeDressing::kRadius, 0};
  auto& dust = dustObject.AddComponent<DustParticles>();
  SceneObject& skin = scene.CreateObject("Skin", &o.transform());
  skin.AddComponent<MeshFilter>().mesh = SpongeDressing::RollerMesh();
  auto& renderer = skin.AddComponent<MeshRenderer>();

  // The loop is set up silent, and the feedback gets the source below along with a ceiling of 0.6.
  // With no GameAudio in the scene the clip stays unset and the rest of the sponge is built all
  // the same.
  auto& source = o.AddComponent<AudioSource>();
  source.loop = true;
  source.volume = 0;
  source.outputAudioMixerGroup = AudioSystem::Instance().effectGroup();
  if (auto* audio = scene.FindObjectOfType<GameAudio>()) source.clip = audio->library.Get(SoundLibrary::kSpongeLoop);

  // The renderer is linked before it has a material; Build gives it the first skin once the skins
  // are made.
  auto& sponge = o.AddComponent<Sponge>();
  sponge.woodShapeController = &wood;
  sponge.meshRenderer = &renderer;
  sponge.particleSystem = &dust;
  sponge.rigidbody2D = &body;
  sponge.boxCollider2D = &box;
  sponge.motion.mainCamera = camera;
  sponge.feedback.audioSource = &source;
  sponge.feedback.maxSoundVolume = 0.6f;
  return sponge;
}

// The size slider along the bottom: a small sponge, the track, a big sponge.
SpongeSizeView& SizeSlider(Scene& scene, Transform& ui, Sponge& sponge) {
  SceneObject& bar = UiKit::MakeRect(scene, ui, "spongeSizeView", {0.5f, 0}, {0, 200}, {1000, 220});
  auto& panel = bar.AddComponent<Image>();
  panel.color = {1, 1, 1, 0.96f};
  panel.shape = ImageShape::RoundedRect;
  panel.cornerRadius = 36;
  panel.shadowColor = {0.23f, 0.18f, 0.16f, 0.2f};
  for (auto [name, x, side] : {std::tuple{"iconSmall", 90.0f, 46.0f}, std::tuple{"iconBig", 910.0f, 110.0f}}) {
    // x is the icon's middle, and the subtraction turns it into the left edge: 90 - 23 = 67 and
    // 910 - 55 = 855. Both middles so sit 90 units in from the ends of the 1000 wide bar.
    SceneObject& icon = UiKit::MakeRect(scene, bar.transform(), name, {0, 0.5f}, {x - side / 2, 0}, {side, side * 0.6f});
    auto& image = icon.AddComponent<Image>();
    image.color = Palette::kSun;
    image.shape = ImageShape::RoundedRect;
    image.cornerRadius = side * 0.2f;
    image.lipHeight = 5;
    image.raycastTarget = false;
  }

  SceneObject& track = UiKit::MakeRect(scene, bar.transform(), "sliderSize", {0.5f, 0.5f}, {0, 0}, {620, 56});
  RectTransform::Of(track).pivot = {0.5f, 0.5f};
  auto& back = track.AddComponent<Image>();
  back.color = Palette::kCream;
  back.shape = ImageShape::RoundedRect;
  back.cornerRadius = 28;
  // The slider shares its object with the track's image. Fill and handle are no raycast targets,
  // so they don't take the touches meant for it.
  auto& slider = track.AddComponent<Slider>();
  SceneObject& fill = UiKit::MakeRect(scene, track.transform(), "Fill", {0, 0}, {0, 0}, {0, 0});
  RectTransform::Of(fill).StretchToParent();
  auto& progress = fill.AddComponent<Image>();
  progress.color = Palette::kTeal;
  progress.shape = ImageShape::RoundedRect;
  progress.cornerRadius = 28;
  progress.type = ImageType::Filled;
  progress.raycastTarget = false;
  SceneObject& knob = UiKit::MakeRect(scene, track.transform(), "Handle", {0, 0.5f}, {0, 0}, {96, 96});
  RectTransform::Of(knob).pivot = {0.5f, 0.5f};
  auto& face = knob.AddComponent<Image>();
  face.color = Palette::kWhite;
  face.shape = ImageShape::RoundedRect;
  face.cornerRadius = 48;
  face.lipHeight = 8;
  face.lipColor = ColorFromHex("#D8CBBB");
  face.raycastTarget = false;
  slider.handleRect = &RectTransform::Of(knob);

  // The slider itself is given the handle but not the fill; that goes to the view as its progress
  // image.
  auto& view = bar.AddComponent<SpongeSizeView>();
  view.slider = &slider;
  view.progress = &progress;
  view.sponge = &sponge;
  Handle<SpongeSizeView> h = &view;
  // The new value is dropped, since the view holds the slider and can read it there. The handle
  // keeps a late event from calling a view that is gone.
  slider.onValueChanged.Add([h](float) {
    if (h) h->OnSliderChanged();
  });
  return view;
}

}  // namespace

// Returns null before creating anything when the stage has no wood. The stage's root and ui must
// already exist. On success setup.resetStep is replaced.
StepBase* SpongePlayStep::Build(FinishingSetup& setup) {
  Scene& scene = setup.scene;
  WorkshopStage& stage = setup.stage;
  WoodShapeController* wood = stage.rig.wood.Get();
  if (!wood) return nullptr;
  Transform& root = stage.root->transform();
  Sponge& sponge = MakeSponge(scene, root, *wood, stage.rig.camera.Get());
  const int textureSize = 64;
  auto skins = SpongeDressing::Skins(textureSize);
  // Must come before the list is moved into the step below, and needs at least one skin in it.
  sponge.meshRenderer->SetMaterial(skins.front());

  // The puffs are drawn by an object under the stage's root, not under the sponge, so the sponge's
  // movement does not drag this object along.
  SceneObject& dust = scene.CreateObject("SpongeDust", &root);
  auto& puffs = dust.AddComponent<DustParticleRenderer>();
  puffs.particles = sponge.particleSystem;
  if (auto color = GameAssets::Instance().skins().LogColor(stage.logId))
    puffs.color = Color(Vector3(*color) * 0.9f, 1);  // a shade under the wood, to read on the cream wall

  SceneObject& ui = *stage.ui;
  const UiKit::StepControls top = UiKit::MakeStepControls(scene, ui.transform());
  auto& [reset, done] = top;
  SpongeSizeView& size = SizeSlider(scene, ui.transform(), sponge);
  auto& layout = ui.AddComponent<PaintStepLayout>();
  layout.topControls = {&RectTransform::Of(top.reset.sceneObject()), &RectTransform::Of(top.done.sceneObject())};
  layout.bars = {&RectTransform::Of(size.sceneObject())};

  SceneObject& stepObject = scene.CreateObject("WoodturningSpongeStep", &root);
  auto& step = stepObject.AddComponent<WoodturningSpongeStep>();
  step.materials = std::move(skins);
  step.woodShapeController = wood;
  step.sponge = &sponge;
  step.spongeSizeView = &size;
  step.objectUI = &ui;

  Handle<WoodturningSpongeStep> self = &step;
  // Inside the lambda reset is a copy of setup.onReset, not the button of the same name. The copy
  // is made now, so a handler put into the setup after Build goes unseen, and an empty one makes
  // the tap do nothing.
  reset.onClick.Add([reset = setup.onReset] {
    if (reset) reset();
  });
  done.onClick.Add([done = setup.onDone] {
    if (done) done();
  });
  // The reset button does not call this; it is handed back through the setup for its owner to
  // call.
  setup.resetStep = [self] {
    if (self) self->ResetState();
  };
  return &step;
}

}  // namespace ws
