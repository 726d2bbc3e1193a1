/*
 * Gives a board already in the scene a layer to sand off: a second destructible terrain stands for
 * the dust, and the step's cutter works on that one, not on the board. Build makes the parts and
 * wires them into the step, which ties dust, cutter, check points, sound and screen together. The
 * setup's position serves the dust, the sander's plane and the clip offset alike, so it must match
 * where the board really lies.
 */
#include "content/carve/WoodCarveCleanBuilder.h"

#include "board/DestructibleTerrain.h"
#include "board/TerrainCutter.h"
#include "content/art/DustParticleRenderer.h"
#include "content/sound/GameAudio.h"
#include "economy/Palette.h"
#include "content/art/SanderModel.h"
#include "economy/UiKit.h"
#include "content/art/WoodNoise.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "engine/Texture2D.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/SwipeHint.h"
#include "woodcarve/ClipPointCollection.h"
#include "woodcarve/SanderDust.h"
#include "woodcarve/WoodCarveCleanStep.h"
#include "woodcarve/WoodCarveCleanUIView.h"

namespace ws {

namespace {

// The dust's face above the board's, and its thickness down to it.
constexpr float kDustLift = 0.1f;
// The sander rides this far above the board's face.
constexpr float kPlaneAboveBoard = 0.25f;
// Times the powder's picture repeats across the board.
constexpr float kGrainRepeats = 6;
// Check points along each side of the board.
constexpr int kCheckResolution = 10;

const Color kDust = ColorFromHex("#E2DCD2");
const Color kDustSide = ColorFromHex("#BDB2A2");
const Color kPuff = ColorFromHex("#D3C8B6");

std::shared_ptr<Material> Lit(const char* name, Color color, Texture* texture = nullptr) {
  auto m = std::make_shared<Material>("Woodshop/Lit");
  m->name = name;
  m->SetColor(color);
  if (texture) {
    m->SetMainTexture(texture);
    // The board's picture spans it once; the powder's grain is far finer.
    m->SetVector("_MainTex_ST", Vector4(kGrainRepeats, kGrainRepeats, 0, 0));
  }
  return m;
}

// Fine dust: soft clouds of lighter and darker powder with scattered grains; it tiles.
std::shared_ptr<Texture2D> DustTexture() {
  // Built on the first call and kept for the program's life, so later dust layers share one
  // picture and the raw pointer given to their materials stays valid.
  static const std::shared_ptr<Texture2D> texture = [] {
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture2D>(kSize, kSize);
    t->name = "board_dust";
    t->wrapMode = TextureWrapMode::Repeat;
    const WoodNoise noise(0xD057);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Coordinates run from 0 to just under 4: pixel 32 gives 2 and pixel 63 gives 3.9375, so
        // the last column does not repeat the first when the picture tiles.
        const float u = static_cast<float>(x) / kSize * 4, v = static_cast<float>(y) / kSize * 4;
        float shade = 0.95f + 0.04f * noise.Fbm(u, v, 3, 4, 4);
        const float grain = noise.Hash(x, y, 7);
        if (grain > 0.97f)
          shade -= 0.07f;
        else if (grain < 0.04f)
          shade += 0.04f;
        t->SetPixel(x, y, Color(shade, shade, shade * 0.985f, 1));
      }
    t->Apply();
    return t;
  }();
  return texture;
}

// Copies the board's block size and resolution, so a clip-space point means the same spot on both
// terrains.
DestructibleTerrain& MakeDust(Scene& scene, Transform& parent, const WoodCarveCleanSetup& setup) {
  const DestructibleTerrain& board = setup.board;
  SceneObject& o = scene.CreateObject("Dust", &parent);
  // The rotation is set before the position, which reads it to find the face's direction: at 90
  // degrees about x, (0, 0, -0.1) turns into (0, 0.1, 0), lifting the dust from 3.25 to 3.35.
  o.transform().SetLocalEulerAngles(setup.boardEuler);
  // The board's face looks along its -z.
  o.transform().localPosition = setup.boardPosition + o.transform().localRotation * Vector3(0, 0, -kDustLift);
  auto& dust = o.AddComponent<DestructibleTerrain>();
  dust.blockSize = board.blockSize;
  dust.resolutionX = board.resolutionX;
  dust.resolutionY = board.resolutionY;
  dust.simplifyEpsilonPercent = 2;
  dust.depth = kDustLift;
  const std::shared_ptr<Texture2D> grain = DustTexture();
  for (auto [name, color, filter] : {std::tuple{"DustFace", kDust, &dust.faceMeshFilter},
                                     std::tuple{"DustEdge", kDustSide, &dust.edgeMeshFilter}}) {
    SceneObject& part = scene.CreateObject(name, &o.transform());
    *filter = &part.AddComponent<MeshFilter>();
    part.AddComponent<MeshRenderer>().SetMaterial(Lit(name, color, grain.get()));
  }
  return dust;
}

// A pointing hand: the palm below, the index finger up, a teal ring where it
// touches; it sways across the middle of the board.
SwipeHint& MakeSwipeHint(Scene& scene, Transform& parent) {
  SceneObject& hand = UiKit::MakeRect(scene, parent, "tutorialSwipe", {0.5f, 0.5f}, {0, -60}, {200, 300});
  RectTransform::Of(hand).pivot = {0.5f, 1};
  struct Piece {
    const char* name;
    Vector2 position, size;
    Color color;
    float radius;
  };
  const Color ink = Palette::kInk;
  const Color ring(Palette::kTeal.r, Palette::kTeal.g, Palette::kTeal.b, 0.55f);
  // Order matters: later pieces cover earlier ones. The thumb and palm fills follow both of their
  // outlines, so the two join with no ink line between them; a fill 16 units narrower than its
  // outline leaves an 8 unit border on each side.
  for (const Piece& p : {Piece{"Ring", {100, -10}, {120, 120}, ring, 60},
                         Piece{"FingerOutline", {100, -120}, {78, 210}, ink, 39},
                         Piece{"Finger", {100, -120}, {62, 196}, Palette::kWhite, 31},
                         Piece{"ThumbOutline", {26, -212}, {108, 68}, ink, 34},
                         Piece{"PalmOutline", {100, -225}, {178, 150}, ink, 60},
                         Piece{"Thumb", {26, -212}, {92, 52}, Palette::kWhite, 26},
                         Piece{"Palm", {100, -225}, {162, 134}, Palette::kWhite, 52}}) {
    SceneObject& part = UiKit::MakeRect(scene, hand.transform(), p.name, {0, 1}, p.position, p.size);
    RectTransform::Of(part).pivot = {0.5f, 0.5f};
    Image& image = UiKit::MakeRoundedImage(part, p.color, p.radius);
    image.raycastTarget = false;
  }
  auto& hint = hand.AddComponent<SwipeHint>();
  hint.travel = 260;
  hint.period = 1.8f;
  return hint;
}

WoodCarveCleanUIView& MakeScreen(Scene& scene, Transform& ui) {
  SceneObject& o = scene.CreateObject("WoodCarveCleanUI", &ui);
  RectTransform::Of(o).StretchToParent();
  const UiKit::StepControls controls = UiKit::MakeStepControls(scene, o.transform());
  controls.done.sceneObject().name = "buttonFinish";
  auto& view = o.AddComponent<WoodCarveCleanUIView>();
  view.buttonReset = &controls.reset;
  view.buttonFinish = &controls.done;
  view.tutorialSwipe = &MakeSwipeHint(scene, o.transform());
  view.tutorialSwipe->sceneObject().SetActive(false);
  view.SetFinishButtonEnabled(false);
  o.SetActive(false);
  return view;
}

}  // namespace

WoodCarveCleanStep& WoodCarveCleanBuilder::Build(const WoodCarveCleanSetup& setup) {
  Scene& scene = setup.scene;
  SceneObject& stepObject = scene.CreateObject("WoodCarveCleanStep", &setup.root);
  Transform& at = stepObject.transform();
  auto& step = stepObject.AddComponent<WoodCarveCleanStep>();

  DestructibleTerrain& dust = MakeDust(scene, at, setup);
  step.surface = &dust;

  SceneObject& cutterObject = scene.CreateObject("SanderCutter", &at);
  auto& cutter = cutterObject.AddComponent<TerrainCutter>();
  cutter.terrain = &dust;
  // Diameter and radius are separate fields, so both come from the pad's radius; change them
  // together, or the cut no longer matches the pad.
  cutter.diameter = 2 * SanderModel::kPadRadius;
  cutter.radius = SanderModel::kPadRadius;
  cutter.segmentCount = 18;
  step.terrainCutter = &cutter;

  // The check points sit in the middle of each tenth of the board, in its own (clip) space.
  const float width = setup.board.blockSize * static_cast<float>(setup.board.resolutionX);
  auto& points = stepObject.AddComponent<ClipPointCollection>();
  points.resolution = kCheckResolution;
  // A board of 10 blocks of 3 is 30 wide, which gives a spacing of 3 and an offset of 1.5: points
  // at 1.5, 4.5 and so on to 28.5. Only the width is used, so the board must be square.
  points.padding = width / kCheckResolution;
  points.offset = Vector2(points.padding / 2);
  step.sandingPointCollection = &points;
  step.pointCollection = &points;

  // The board's origin (the step stands at the root's): its clip space starts there (x, and y along z).
  const Vector3 origin = setup.boardPosition;
  step.planeHeight = origin.y + kPlaneAboveBoard;
  // Added to a position under the root, this gives clip space: the default origin of (-15, -15)
  // makes it (15, 15), so the root's (0, 0) is the middle of a 30 unit board. The board's rotation
  // is not used, so this holds only for the flat, unturned pose.
  step.clipOffset = {-origin.x, -origin.z};
  step.motion.mainCamera = &setup.camera;

  SceneObject& dustCloud = scene.CreateObject("SanderDust", &at);
  auto& cloud = dustCloud.AddComponent<SanderDust>();
  cloud.rimRadius = SanderModel::kPadRadius;
  SceneObject& puffs = scene.CreateObject("SanderDustPuffs", &setup.root);
  auto& renderer = puffs.AddComponent<DustParticleRenderer>();
  renderer.particles = &cloud;
  renderer.color = kPuff;
  // The camera's axes are read once, here, so the puffs keep the plane it had at build time even
  // if it turns later; the offset brings them half a unit towards it.
  const Transform& eye = setup.camera.transform();
  renderer.planeX = eye.right();
  renderer.planeY = eye.up();
  renderer.offset = -eye.forward() * 0.5f;

  SceneObject& sound = scene.CreateObject("SandSfx", &at);
  auto& source = sound.AddComponent<AudioSource>();
  source.loop = true;
  source.volume = 0;
  source.outputAudioMixerGroup = AudioSystem::Instance().effectGroup();
  // Without a GameAudio in the scene the source is given no clip, and the step is still built.
  if (auto* audio = scene.FindObjectOfType<GameAudio>()) source.clip = audio->library.Get(SoundLibrary::kSandingLoop);

  step.feedback.particles = &cloud;
  step.feedback.audioSource = &source;
  step.feedback.maxSoundVolume = 0.6f;
  step.cutPfxTransform = &dustCloud;
  step.cutSfxTransform = &sound;

  step.cleanView = &MakeScreen(scene, setup.ui);
  // Comes last, so the step already has its cutter, camera, plane height and feedback when the
  // sander is spawned.
  step.SpawnSander(SanderModel::MakeTemplate("sander_0"));
  return step;
}

}  // namespace ws
