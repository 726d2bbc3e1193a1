/*
 * Lets the player paint the turning piece by stamping brushes into a texture laid out in the
 * mesh's UV space. Initialize gathers the transforms and fills the sine and cosine tables; Begin
 * clears the paint, starts the tweens that stand the piece up and has InitiateSprayer build the
 * aiming mesh. OnUpdate then spins the piece and passes the touch to can mode or finger mode,
 * which share one brush material and draw into mainTexture with tempTexture beside it. End copies
 * the result to cachedTexture. Initialize must run first, because the aiming mesh is built from
 * its tables.
 */
#include "woodturning/WoodturningSprayPaintStep.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/ui/Image.h"
#include "geometry/MathExtension.h"
#include "level/SprayCanPose.h"
#include "level/ToolMotion.h"
#include "paint/BrushStamp.h"
#include "paint/PaintPass.h"
#include "paint/Painter.h"
#include "paint/RenderTextureUtility.h"
#include "progress/ItemDataCollection.h"
#include "progress/OptionSetting.h"
#include "woodturning/ButtonSpraySwitch.h"
#include "level/ColorPainter.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"

namespace ws {

namespace {

constexpr float kIntroSeconds = 1;
constexpr float kIntroDegrees = 90;
constexpr float kSimplifyTolerance = 0.025f;
constexpr float kAimPadding = 0.35f;
constexpr float kRayLength = 1000;
constexpr float kSwingAfterSpray = 2;
constexpr float kSwingInterval = 5;
// Applied to the aiming mesh, which is built along x, because the piece it stands in for is
// upright once the intro has turned it.
const Vector3 kColliderEuler{0, -90, 90};

// The can's view without its scale: a bouncing can (scale 0 for a moment)
// still casts its cone from where it points.
Matrix4x4 RigidWorldToLocal(const Transform& t) {
  // A matrix with scale 0 has no inverse, so position and rotation alone go into it.
  return glm::inverse(glm::translate(Matrix4x4(1), t.position()) * glm::mat4_cast(t.rotation()));
}

}  // namespace

void WoodturningSprayPaintStep::Initialize() {
  ClearLevel();
  // Each catalogue log with a main material gets this step's paint texture, whichever log is on
  // the lathe.
  if (const ItemDataCollection* catalogue = ItemDataCollection::Instance())
    for (const ItemDataLog& log : catalogue->itemDataLogs)
      if (log.mainMaterial) log.mainMaterial->SetTexture("_PaintTex", mainTexture);
  woodTransform = woodShapeController ? &woodShapeController->transform() : nullptr;
  if (woodShapeController)
    if (auto* filter = woodShapeController->GetComponent<MeshFilter>()) mesh = filter->mesh;
  sprayPainterTransform = sprayPainter ? &sprayPainter->transform() : nullptr;
  const int n = meshRaycastCircumferenceSegmentCount;
  // One entry more than there are segments: index 18 comes round to the angle of index 0, so a
  // full disc closes without wrapping its index.
  sinValues.resize(static_cast<size_t>(n) + 1);
  cosValues.resize(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    sinValues[static_cast<size_t>(i)] = std::sin(a);
    cosValues[static_cast<size_t>(i)] = std::cos(a);
  }
  secondRaycastPlane = {{0, 0, -1}, -1};
  if (!woodTransform || !mainTexture || !tempTexture || !cachedTexture || !uvSpaceMaterial)
    log::error("WoodturningSprayPaintStep: the piece, the paint textures or the brush material are missing");
}

// Clears mainTexture alone; cachedTexture keeps its last snapshot until End replaces it.
void WoodturningSprayPaintStep::ClearLevel() { RenderTextureUtility::ClearRenderTextureColor(mainTexture); }

void WoodturningSprayPaintStep::SetCanVisible(bool on) {
  if (sprayPainter) sprayPainter->sceneObject().SetActive(on);
}

void WoodturningSprayPaintStep::Begin() {
  isCompleted = false;
  if (objectUI) objectUI->SetActive(false);
  ClearLevel();
  SetCanVisible(false);
  // The shape is final now: the stamps' position map is built while the intro plays.
  if (mesh && uvSpaceMaterial && mainTexture) PaintPass::PrepareUVSpace(*mesh, *uvSpaceMaterial, *mainTexture);
  // Without a piece the step stops here: no tween runs and the screen, hidden above, is not shown
  // again.
  if (!woodTransform) return;

  // The piece, lying along the lathe, turns upright and comes forward.
  Handle<WoodturningSprayPaintStep> self(this);
  // The degrees applied so far, shared between the tween's calls. Each call turns the piece by the
  // difference alone, so going from 30 to 42 adds 12 degrees, and the spin that OnUpdate adds in
  // between is kept instead of overwritten.
  auto turned = std::make_shared<float>(0.0f);
  // A tween left from an earlier Begin would go on writing the same rotation beside the new one,
  // so it is ended first; the move and scale tweens below follow the same rule.
  introTween_.Kill();
  introTween_ = Tween::To<float>([] { return 0.0f; },
                                 [self, turned](float degrees) {
                                   // Tested at each call, as the calls come over later frames.
                                   if (!self || !self->woodTransform) return;
                                   Transform& t = *self->woodTransform;
                                   t.localRotation = glm::normalize(
                                       glm::angleAxis((degrees - *turned) * kDeg2Rad, Vector3(0, 0, 1)) *
                                       t.localRotation);
                                   *turned = degrees;
                                   // The spin axis has to follow the turn: OnUpdate rotates about
                                   // it, and an axis left lying down would make the standing piece
                                   // tumble.
                                   self->subjectRight = t.right();
                                 },
                                 kIntroDegrees, kIntroSeconds)
                    .SetEase(Ease::InOutQuad)
                    .OnComplete([self] {
                      if (!self) return;
                      if (self->objectUI) self->objectUI->SetActive(true);
                      // Can mode starts once the piece is upright, so the can appears together
                      // with the screen.
                      self->SetSwitchMode(false);
                    });
  moveTween_.Kill();
  moveTween_ = Tween::To<Vector3>([self] { return self && self->woodTransform ? self->woodTransform->localPosition
                                                                              : Vector3(0); },
                                  [self](Vector3 p) {
                                    if (self && self->woodTransform) self->woodTransform->localPosition = p;
                                  },
                                  targetPosition, kIntroSeconds)
                   .SetEase(Ease::InOutQuad);
  scaleTween_.Kill();
  scaleTween_ = Tween::To<Vector3>([self] { return self && self->woodTransform ? self->woodTransform->localScale
                                                                               : Vector3(1); },
                                   [self](Vector3 s) {
                                     if (self && self->woodTransform) self->woodTransform->localScale = s;
                                   },
                                   Vector3(targetScale), kIntroSeconds)
                    .SetEase(Ease::InOutQuad);
  // Need not wait for the tweens: it works from targetPosition and targetScale, not from the
  // piece's moving transform.
  InitiateSprayer();
}

void WoodturningSprayPaintStep::MoveTo(Vector3 position, float scale) {
  targetPosition = position;
  targetScale = scale;
  if (woodTransform) {
    woodTransform->localPosition = position;
    woodTransform->localScale = Vector3(scale);
  }
  // Places the aiming mesh and centerPoint from the two targets, so they must be set before this
  // call.
  InitiateSprayer();
}

void WoodturningSprayPaintStep::InitiateSprayer() {
  if (!canvasSizeCalculated) {
    screenSize = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    canvasSizeCalculated = true;
  }
  if (!woodShapeController) return;
  const std::vector<Vector2>& profile = woodShapeController->Edge();
  if (meshColliderRaycast) {
    // One mesh is kept and refilled at each call instead of being made anew.
    if (!raycastMesh_) raycastMesh_ = std::make_shared<Mesh>();
    BuildMeshForRaycast(profile, *raycastMesh_);
    meshColliderRaycast->sharedMesh = raycastMesh_;
    Transform& t = meshColliderRaycast->transform();
    t.localPosition = targetPosition;
    t.localScale = Vector3(targetScale);
    t.SetLocalEulerAngles(kColliderEuler);
    meshColliderRaycast->sceneObject().SetActive(true);
  }
  // Halfway between the profile's ends, along the axis. Ends at -3.75 and 3.25 give -0.25, which
  // at scale 0.8 puts the centre 0.2 below targetPosition.y.
  const float middle = profile.empty() ? 0.0f : (profile.front().x + profile.back().x) / 2;
  centerPoint = {targetPosition.x, targetPosition.y + middle * targetScale, targetPosition.z};
}

// Turns the simplified and padded profile into half rings about the x axis, joins each to the one
// before it and closes both ends. `out` is emptied first and marked changed on every way out,
// since even a refused build has altered it.
void WoodturningSprayPaintStep::BuildMeshForRaycast(std::span<const Vector2> profile, Mesh& out) const {
  out.Clear();
  std::vector<Vector2> simple(profile.begin(), profile.end());
  MathExtension::Simplify(simple, kSimplifyTolerance);
  if (simple.size() < 2) {
    out.MarkChanged();
    return;
  }
  const std::vector<Vector2> pushed = WoodturningCutStep::GetPatternColliderPoints(simple, kAimPadding);
  const int n = meshRaycastCircumferenceSegmentCount;
  // Half a turn takes 18 / 2 + 1 = 10 points with nine segments between them.
  const int ring = n / 2 + 1;
  // Tables of another size would be read past their end below.
  if (sinValues.size() != static_cast<size_t>(n) + 1 || cosValues.size() != sinValues.size()) {
    log::error("WoodturningSprayPaintStep: BuildMeshForRaycast before Initialize");
    out.MarkChanged();
    return;
  }
  // A point at radius r about the x axis. k = 0 lies on +z and k = 9 on -z, and a half ring passes
  // through +y between them.
  auto point = [this](float x, float r, int k) {
    return Vector3(x, r * sinValues[static_cast<size_t>(k)], r * cosValues[static_cast<size_t>(k)]);
  };
  for (size_t i = 0; i < pushed.size(); ++i) {
    const int base = static_cast<int>(out.vertices.size());
    for (int k = 0; k < ring; ++k) out.vertices.push_back(point(pushed[i].x, pushed[i].y, k));
    if (i == 0) continue;
    // Each ring adds the same number of vertices, so the one before starts `ring` places earlier.
    // With rings of 10 the first join has base 10 and prev 0, and its first two triangles are (10,
    // 11, 0) and (0, 11, 1).
    const int prev = base - ring;
    for (int k = 0; k + 1 < ring; ++k)
      out.triangles.insert(out.triangles.end(),
                           {base + k, base + k + 1, prev + k, prev + k, base + k + 1, prev + k + 1});
  }
  // Discs over the ends, wound opposite ways.
  for (bool first : {true, false}) {
    const Vector2 p = first ? pushed.front() : pushed.back();
    const int centre = static_cast<int>(out.vertices.size());
    // A disc has vertices of its own: this centre and a rim of 19 points for the full turn, where
    // the side has just a half ring.
    out.vertices.emplace_back(p.x, 0, 0);
    for (int k = 0; k <= n; ++k) out.vertices.push_back(point(p.x, p.y, k));
    for (int k = 0; k < n; ++k) {
      const int a = centre + 1 + k, b = centre + 2 + k;
      out.triangles.insert(out.triangles.end(), first ? std::initializer_list<int>{centre, a, b}
                                                      : std::initializer_list<int>{centre, b, a});
    }
  }
  out.RecalculateNormals();
  out.RecalculateBounds();
  out.MarkChanged();
}

// Sets the target pose only. The can itself is moved towards it by Follow at the end of
// UpdateCanMode.
void WoodturningSprayPaintStep::CalculatePainterTransform(Vector3 hit, Vector3 normal) {
  const SprayCanPose pose = SprayCanPose::Aim(hit, normal, targetPosition, centerPoint);
  painterTargetPosition = pose.position;
  painterTargetRotation = pose.rotation;
}

void WoodturningSprayPaintStep::SetSwitchMode(bool flag) {
  isUsingFinger = flag;
  if (buttonSwitch) buttonSwitch->SetMode(flag);
  SetCanVisible(!flag);
  if (flag || !sprayPainterTransform || !painterStartPointRight) return;
  const Transform& rest = painterStartPointRight->transform();
  // The can and its target get the same pose, so it appears at rest instead of flying in from
  // where it was last hidden.
  painterTargetPosition = sprayPainterTransform->localPosition = rest.localPosition;
  painterTargetRotation = sprayPainterTransform->localRotation = rest.localRotation;
}

void WoodturningSprayPaintStep::OnUpdate(float dt) {
  // At 80 degrees a second a frame of 1/60 s adds about 1.33 degrees. normalize keeps rounding
  // errors from building up in the quaternion over many frames.
  if (woodTransform)
    woodTransform->localRotation =
        glm::normalize(glm::angleAxis(rotateSpeed * dt * kDeg2Rad, subjectRight) * woodTransform->localRotation);
  if (isUsingFinger)
    UpdateFingerMode(dt);
  else
    UpdateCanMode(dt);
}

// Sends the can to the rest on its own side: the right one for x above 0, otherwise the left. Like
// CalculatePainterTransform it changes just the target.
void WoodturningSprayPaintStep::RestPose() {
  if (!sprayPainterTransform) return;
  const Handle<SceneObject>& rest =
      sprayPainterTransform->localPosition.x > 0 ? painterStartPointRight : painterStartPointLeft;
  if (!rest) return;
  painterTargetPosition = rest->transform().localPosition;
  painterTargetRotation = rest->transform().localRotation;
}

void WoodturningSprayPaintStep::StampProjector() {
  if (!sprayPainter || !sprayPainterTransform || !woodTransform || !mesh || !uvSpaceMaterial || !mainTexture ||
      !tempTexture)
    return;
  // The cone is cast from where the can is now, not from its target, so paint lands where the can
  // points even while it is still flying.
  BrushStamp::SetProjectorStamp(
      *uvSpaceMaterial, {.brushTexture = sprayPainter->brushTexture.get(),
                         .projection = sprayPainter->projectionMatrix,
                         .color = sprayPainter->GetColorGradient(),
                         .mainTexture = mainTexture,
                         .modelView = RigidWorldToLocal(*sprayPainterTransform) * woodTransform->localToWorldMatrix()});
  PaintPass::RenderUVSpace(*mesh, *uvSpaceMaterial, 0, *mainTexture, *tempTexture);
}

void WoodturningSprayPaintStep::UpdateCanMode(float dt) {
  if (const Touch* first = ToolMotion::FirstTouch()) {
    const Touch& touch = *first;
    // Leaves before the pose and the swing timer are touched: over a button the can stands still,
    // and a stroke in progress stays marked as spraying.
    if (ToolMotion::OverInterface(touch)) return;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      isSpraying = false;
      RestPose();
      if (sprayPainter) sprayPainter->SetIsPainting(false);
      if (sprayTargetImage) sprayTargetImage->color = sprayTargetImageColorDisabled;
    } else if (cameraGame) {
      const Ray ray = cameraGame->ScreenPointToRay(touch.position + targetOffset);
      RaycastHit hit;
      // A hit starts or continues a stroke. A touch that began beside the piece sprays nothing
      // until its ray first hits, because the miss branch below asks for isSpraying.
      if (meshColliderRaycast && meshColliderRaycast->Raycast(ray, hit, kRayLength)) {
        if (sprayPainter) sprayPainter->SetIsPainting(true);
        CalculatePainterTransform(hit.point, hit.normal);
        StampProjector();
        isSpraying = true;
        // Set again at each hit, so the first idle swing comes 2 seconds after the stroke ends;
        // later ones are 5 seconds apart.
        painterSwingTimer = kSwingAfterSpray;
      } else if (isSpraying) {
        // A stroke that slid off the piece sprays on from behind its edge.
        CalculatePainterTransform(ray.GetPoint(secondRaycastPlane.Raycast(ray)), Vector3(0, 0, -1));
        StampProjector();
      }
    }
  }
  // Covers a touch that has not reached the piece yet as well as no touch at all, and also the
  // frame in which a touch ends.
  if (!isSpraying) {
    if (sprayPainter) sprayPainter->SetIsPainting(false);
    RestPose();
    painterSwingTimer -= dt;
    if (painterSwingTimer < 0) {
      if (sprayPainter) sprayPainter->Swing();
      painterSwingTimer = kSwingInterval;
    }
  }
  if (!sprayPainterTransform) return;
  // Comes last, so it follows the target chosen in this frame, while the stamp above used the pose
  // reached in the frame before.
  SprayCanPose{painterTargetPosition, painterTargetRotation}.Follow(*sprayPainterTransform, dt);
}

void WoodturningSprayPaintStep::UpdateFingerMode(float dt) {
  if (const Touch* first = ToolMotion::FirstTouch()) {
    const Touch& touch = *first;
    if (ToolMotion::OverInterface(touch)) return;
    // Paint is laid while the finger moves; one held still adds nothing, so the colour does not
    // build up under it.
    if (touch.phase == TouchPhase::Moved && fingerPainter && cameraGame && woodTransform && mesh &&
        uvSpaceMaterial && mainTexture && tempTexture) {
      BrushStamp::SetScreenStamp(
          *uvSpaceMaterial,
          {.touch = touch.position,
           .screenSize = screenSize,
           .brushSize = fingerPainter->brushSize,
           .brushTexture = fingerPainter->brushTexture.get(),
           .color = fingerPainter->GetColorGradient(),
           .projection = cameraGame->projectionMatrix(),
           .modelView = cameraGame->worldToCameraMatrix() * woodTransform->localToWorldMatrix(),
           .mainTexture = mainTexture});
      PaintPass::RenderUVSpace(*mesh, *uvSpaceMaterial, 1, *mainTexture, *tempTexture);
    }
    if (audioSourceSpray) {
      if (touch.phase == TouchPhase::Began) audioSourceSpray->Play();
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) audioSourceSpray->Stop();
    }
    // The timer starts at -1 and also runs down with no touch, so a first touch, or one after a
    // long enough pause, ticks at once.
    if (vibrationResetTime <= 0) {
      if (sprayPainter) sprayPainter->Vibrate();
      vibrationResetTime = OptionSetting::sprayVibrationInterval;
    }
  }
  vibrationResetTime -= dt;
}

void WoodturningSprayPaintStep::End() {
  if (objectUI) objectUI->SetActive(false);
  if (meshColliderRaycast) meshColliderRaycast->sceneObject().SetActive(false);
  if (sprayTargetImage) sprayTargetImage->sceneObject().SetActive(false);
  SetCanVisible(false);
  // The finger may still be down when the step ends, and its lifting would then no longer reach
  // UpdateFingerMode to stop the sound.
  if (audioSourceSpray && audioSourceSpray->isPlaying()) audioSourceSpray->Stop();
  if (mainTexture && cachedTexture) PaintPass::Snapshot(*mainTexture, *cachedTexture);
  isCompleted = true;
}

}  // namespace ws
