/*
 * Runs the cutting stage of a lathe level: a spinning log, the chisel that cuts it and drawings of
 * the target piece. Initialize hooks up the log and must come first, StartLevel makes the log
 * fresh, Begin puts the tools and drawings on show, OnUpdate spins the log and End clears the
 * stage. SpawnChisel swaps the tool and lets the new one rise into place. Resetting, beginning and
 * spawning share RestPosition, which keeps the chisel from resting below its lowest permitted
 * height.
 */
#include "woodturning/WoodturningCutStep.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/PolygonExtension.h"
#include "level/ChipParticles.h"
#include "woodturning/Chisel.h"
#include "woodturning/PatternContructor.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/TurningMeshProjectionBuilder.h"
#include "woodturning/WoodShapeController.h"

namespace ws {

namespace {

// How far the target's profile is shifted to give the pattern collider's points.
constexpr float kPatternRadius = 0.03f;
// A new chisel starts this far below its start position and rises from there in kSpawnSeconds.
constexpr float kSpawnDrop = 10.0f;
constexpr float kSpawnSeconds = 0.4f;

// The share of the screen height under notches and bars at the top, once per process.
float UnsafeAreaRatio() {
  // The safe area is measured from the bottom edge, so what lies above its top is the unsafe
  // share. With a height of 2000 and a safe area of height 1800 at y = 100, the result is 1 - 1900
  // / 2000 = 0.05. A height of 0 gives 0 instead of a division by zero.
  static const float ratio =
      Screen::height > 0 ? 1.0f - (Screen::safeArea.height + Screen::safeArea.y) / static_cast<float>(Screen::height)
                         : 0.0f;
  return ratio;
}

}  // namespace

// Shifts the interior of an open polyline sideways by `radius` and leaves its first and last
// points where they are. Fewer than 3 points come back unchanged, as there is no interior.
std::vector<Vector2> WoodturningCutStep::GetPatternColliderPoints(std::span<const Vector2> source, float radius) {
  std::vector<Vector2> out(source.begin(), source.end());
  const size_t n = out.size();
  if (n < 3) return out;
  out[1].y += radius;
  // With 3 points, index n - 2 is index 1 again, and the test keeps that point from being raised
  // twice.
  if (n - 2 != 1) out[n - 2].y += radius;
  for (size_t i = 2; i + 3 <= n; ++i) {
    float len = 0;
    // The shift follows the left normal of the line between the two neighbours: a run along (1, 0)
    // moves the point by (0, radius). Neighbours are read from `source`, so points already shifted
    // do not bend the next normal. With 6 points the loop covers indices 2 and 3.
    const Vector2 d = PolygonExtension::Normalize(source[i + 1] - source[i - 1], len);
    out[i] = source[i] + Vector2(-d.y, d.x) * radius;
  }
  return out;
}

void WoodturningCutStep::Initialize() {
  woodTransform = woodShapeController ? &woodShapeController->transform() : nullptr;
  right = {1, 0, 0};
  // Subtracted from the present position, so each further call would lower the silhouette again. A
  // ratio of 0.05 moves it down by 0.6.
  if (projectionBuilder) projectionBuilder->transform().localPosition.y -= 12.0f * UnsafeAreaRatio();
  if (turningAudioSource) Chisel::maxSoundVolume = turningAudioSource->volume;
  if (!woodShapeController) {
    log::error("WoodturningCutStep: no log to cut");
    return;
  }
  if (auto* builder = woodShapeController->GetComponent<TurningMeshBuilder>()) builder->Initiate();
  Handle<WoodturningCutStep> self(this);
  // Cutting the whole log away starts the piece over. The log raises this from its LateUpdate, so
  // the reset does not run inside the chisel's own cut.
  woodShapeController->ClearEvent = [self] {
    if (self) self->ResetState();
  };
}

void WoodturningCutStep::StartLevel() {
  isCompleted = false;
  if (woodTransform && woodShapeController) {
    // Must precede ResetState, because InitOrResetState builds the fresh rectangle around the
    // log's local position.
    woodTransform->localPosition = Vector3(0);
    woodTransform->localRotation = Quaternion(1, 0, 0, 0);
    // OnUpdate turns this copy and writes it over the transform, so resetting the transform alone
    // would bring the old angle back on the next frame.
    woodLocalRotation = woodTransform->localRotation;
  }
  ResetState();
}

Vector3 WoodturningCutStep::RestPosition() const {
  Vector3 rest = chiselStartPosition;
  // The current chisel's lower limit wins over the configured start: a start y of -3 with a limit
  // of -2.5 rests at -2.5.
  if (currentChisel) rest.y = std::max(rest.y, currentChisel->motion.clampPositionY.min);
  return rest;
}

void WoodturningCutStep::ResetState() {
  if (woodShapeController) woodShapeController->InitOrResetState();
  if (currentChisel) currentChisel->Teleport(RestPosition());
}

void WoodturningCutStep::Begin() {
  if (objectUI) objectUI->SetActive(true);
  // End put the chisel away; a new piece starts with the chosen one at its rest.
  if (currentChisel) {
    currentChisel->sceneObject().SetActive(true);
    currentChisel->Teleport(RestPosition());
  }
  const PatternTemplate* target = patternConstructorTemplate.get();
  if (patternCollider) {
    if (target) patternCollider->SetPoints(GetPatternColliderPoints(target->points, kPatternRadius));
    patternCollider->sceneObject().SetActive(true);
  }
  if (woodShapeController) woodShapeController->sceneObject().SetActive(true);
  if (projectionBuilder) projectionBuilder->sceneObject().SetActive(showTopProjection);
  // Checked after the log and chisel are on show, so without a target piece only the drawings are
  // left out.
  if (!target || !target->create) {
    log::error("WoodturningCutStep: the level has no target piece");
    return;
  }

  // Gives null when the template carries no PatternContructor. The copy's own collider is switched
  // off; the step's patternCollider holds the shifted profile instead.
  auto instantiate = [&]() -> PatternContructor* {
    SceneObject& o = Instantiate(target->create, scene(), &transform());
    auto* pattern = o.GetComponent<PatternContructor>();
    if (pattern && pattern->edgeCollider2D) pattern->edgeCollider2D->sceneObject().SetActive(false);
    return pattern;
  };
  patternConstructor_Mid = instantiate();
  PlaceDrawing();
  if (showTopProjection && projectionBuilder) {
    PatternContructor* top = instantiate();
    patternConstructor_Top = top;
    if (top) {
      Transform& t = top->transform();
      const Transform& silhouette = projectionBuilder->transform();
      // A quarter turn about z stands the drawing's x axis upright.
      t.SetLocalEulerAngles({0, 0, 90});
      t.localScale = silhouette.localScale;
      for (auto& r : {top->rendererTop, top->rendererBot}) {
        if (!r) continue;
        if (materialPatternTop) r->materials = {materialPatternTop};
        r->sortingOrder = 5;
      }
      t.localPosition = {silhouette.localPosition.x, silhouette.localPosition.y, -0.01f};
    }
  }
}

// The drawing lies on the lathe plane, inside the log: moved towards the
// camera, just in front of the wood, and scaled so it still projects onto the
// same outline.
void WoodturningCutStep::PlaceDrawing() {
  const PatternContructor* mid = patternConstructor_Mid.Get();
  const Camera* cam = mainCamera.Get();
  if (!mid || !cam || !woodShapeController) return;
  static const auto material = [] {
    auto m = std::make_shared<Material>("Woodshop/Particle");
    m->name = "target_drawing";
    m->renderQueue = 3000;
    return m;
  }();
  const Vector3 c = cam->transform().position();
  const float front = -woodShapeController->height - 0.05f;  // the log's nearest surface is at z = -radius
  // Each point p on the plane z = 0 moves to c + (p - c) * s, which stays on its line of sight.
  // With the camera at z = -10 and a height of 1, front is -1.05 and s is 8.95 / 10 = 0.895; the
  // position's z is then -10 * 0.105 = -1.05, which is front. The camera must not lie on z = 0
  // itself.
  const float s = (front - c.z) / (0 - c.z);
  for (MeshRenderer* r : {mid->rendererTop.Get(), mid->rendererBot.Get()}) {
    if (!r) continue;
    r->SetMaterial(material);
    r->SetSortingLayerName("Default");
    r->sortingOrder = 5;
    Transform& t = r->transform();
    t.SetPosition(c * (1 - s));
    t.localScale = Vector3(s);
  }
}

void WoodturningCutStep::OnUpdate(float dt) {
  // A floor that rose (a banner came) lifts a chisel left below it, once it has risen into place.
  if (Chisel* c = currentChisel.Get(); c && !spawnTween_.IsActive()) {
    const Vector3 p = c->transform().position();
    if (p.y < c->motion.clampPositionY.min) c->Teleport({p.x, c->motion.clampPositionY.min, p.z});
  }
  if (!woodTransform || !woodShapeController) return;
  // Normalizing every frame keeps rounding errors from building up in the accumulated rotation.
  // rotateSpeed is in degrees per second: 300 with a dt of 0.02 turns the log by 6 degrees.
  woodLocalRotation = glm::normalize(glm::angleAxis(glm::radians(rotateSpeed * dt), right) * woodLocalRotation);
  woodTransform->localRotation = woodLocalRotation;
}

void WoodturningCutStep::End() {
  // Begin creates both drawings anew, so they are destroyed here, while the chisel is only
  // switched off for the next Begin. The log stays visible.
  for (auto* pattern : {&patternConstructor_Mid, &patternConstructor_Top}) {
    if (*pattern) scene().Destroy((*pattern)->sceneObject());
    pattern->Reset();
  }
  // The chips ride on the chisel, which goes away now: left alone they would
  // hang still in the air beside the shown piece.
  if (particlePeel) particlePeel->Clear();
  if (currentChisel) currentChisel->sceneObject().SetActive(false);
  if (projectionBuilder) projectionBuilder->sceneObject().SetActive(false);
  if (objectUI) objectUI->SetActive(false);
  if (patternCollider) patternCollider->sceneObject().SetActive(false);
  isCompleted = true;
}

void WoodturningCutStep::SpawnChisel(const ChiselTemplate& chiselTemplate) {
  // Choosing the chisel already in hand changes nothing, not even a rise still under way.
  if (currentChisel && currentChisel->id == chiselTemplate.id) return;
  if (!chiselTemplate.create) {
    log::warn("WoodturningCutStep: chisel '{}' has no template", chiselTemplate.id);
    return;
  }
  spawnTween_.Kill();
  if (currentChisel) {
    // The particles are a child of the old chisel and would be destroyed with it, so they are
    // detached first.
    if (particlePeel) particlePeel->transform().SetParent(nullptr, false);
    scene().Destroy(currentChisel->sceneObject());
    currentChisel.Reset();
  }

  SceneObject& object = Instantiate(chiselTemplate.create, scene(), &transform());
  Chisel* chisel = object.GetComponent<Chisel>();
  if (!chisel) {
    log::warn("WoodturningCutStep: template '{}' builds no chisel", chiselTemplate.id);
    scene().Destroy(object);
    return;
  }
  chisel->feedback.particles = particlePeel;
  chisel->feedback.audioSource = turningAudioSource;
  chisel->subject = woodShapeController;
  chisel->motion.mainCamera = mainCamera;
  chisel->floor = chiselFloor;
  // Placed first: the chisel's first cut starts from where it really is.
  Transform* t = &object.transform();
  t->localPosition = chiselStartPosition - Vector3(0, kSpawnDrop, 0);
  chisel->Initiate();
  // Set before RestPosition is called, which reads the lower limit from the current chisel.
  currentChisel = chisel;

  Handle<Chisel> h(chisel);
  // Fixed for the whole rise; if the floor goes up meanwhile, OnUpdate lifts the chisel once the
  // tween has ended.
  const Vector3 rest = RestPosition();
  // While it rises the chisel cuts nothing: each step moves its last cut along.
  spawnTween_ = Tween::To<Vector3>([h] { return h ? h->transform().localPosition : Vector3(0); },
                                   [h](Vector3 v) {
                                     if (!h) return;
                                     h->transform().localPosition = v;
                                     const Vector3 w = h->transform().position();
                                     h->previousPosition = {w.x, w.y};
                                   },
                                   rest, kSpawnSeconds)
                    .SetTarget(chisel)
                    .OnComplete([h, rest] {
                      if (h) h->Teleport(rest);
                    });

  if (particlePeel) {
    particlePeel->transform().SetParent(t, true);
    particlePeel->transform().localPosition = {0, 3, 0.75f};
  }
}

void WoodturningCutStep::OnDestroy() { spawnTween_.Kill(); }

}  // namespace ws
