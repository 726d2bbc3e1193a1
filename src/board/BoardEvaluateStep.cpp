/*
 * Lifts the finished board off the table, turns it over in front of a backdrop and then opens the
 * level-complete screen. Begin hangs the board on the pivot and starts Show, whose tweens move the
 * pivot from then on, while the callbacks refit the backdrop and the paint matrix to the pose just
 * set. Initialize has to run before Begin, because End hands the board back to the parent
 * remembered there. The coroutine and the tweens run independently of each other, so stopping the
 * show means stopping both. The tweens carry the step as their target for that purpose.
 */
#include "board/BoardEvaluateStep.h"

#include <algorithm>
#include <cmath>

#include "board/DestructibleTerrain.h"
#include "economy/LevelCompletedUIView.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/SceneObject.h"
#include "level/CameraPivot.h"
#include "level/SetRendererOrder.h"

namespace ws {
namespace {

// Degrees into -180 .. 180.
float Wrapped(float degrees) {
  // fmod keeps the sign of its input, so a negative remainder needs 360 added: 270 gives 90 and
  // then -90, while -200 gives -20, 340 and then 160.
  const float d = std::fmod(degrees + 180.0f, 360.0f);
  return (d < 0 ? d + 360.0f : d) - 180.0f;
}

}  // namespace

// Runs while the board still hangs in its usual place; after Begin its parent would be the pivot.
// A board at the scene's root leaves the parent null, and End then puts it back at the root.
void BoardEvaluateStep::Initialize() {
  if (!wood) return;
  woodTransform = &wood->sceneObject();
  Transform* parent = wood->transform().parent();
  woodCurrentParent = parent ? &parent->sceneObject() : nullptr;
}

// Builds a separate mesh and leaves `face` untouched. Swapping the first two corners turns
// triangle 0, 1, 2 into 1, 0, 2, which faces the other way, and the negated normals keep the
// lighting in step with that side.
std::shared_ptr<Mesh> BoardEvaluateStep::InvertedFaceMesh(const Mesh& face) {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(face.vertices);
  mesh->SetUVs(0, face.uv);
  std::vector<Vector3> normals(face.normals);
  for (Vector3& n : normals) n = -n;
  mesh->SetNormals(normals);
  std::vector<int> triangles(face.triangles);
  // Written as i + 2 < size so that an empty list or an incomplete last triangle is never indexed
  // past its end.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) std::swap(triangles[i], triangles[i + 1]);
  mesh->SetTriangles(triangles);
  mesh->RecalculateBounds();
  return mesh;
}

// The field of view is vertical and in degrees. At 60 degrees and distance 10 the height is 2 * 10
// * tan(30), about 11.5, and an aspect of 2 makes the width about 23.1. Both grow linearly with
// the distance, which RigRise relies on.
Vector2 BoardEvaluateStep::FrustumSize(const Camera& camera, float distance) {
  const float height = 2 * distance * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  return {height * camera.aspect(), height};
}

void BoardEvaluateStep::FitBackdrop() {
  Renderer* backdrop = background.Get();
  const Camera* cam = camera.Get();
  const Mesh* mesh = backdrop ? backdrop->GetMesh() : nullptr;
  if (!cam || !mesh) return;
  const float distance = BackdropDistance();
  const Vector2 frustum = FrustumSize(*cam, distance);
  // Extents are half sizes, hence the doubling. Measuring the mesh lets a quad of another size fit
  // too: a view 40 wide over a mesh 10 wide gives a scale of 4.
  const float width = 2 * mesh->bounds.extents.x, height = 2 * mesh->bounds.extents.y;
  if (width <= 0 || height <= 0) return;
  Transform& t = backdrop->transform();
  const Transform& eye = cam->transform();
  t.localScale = {frustum.x / width, frustum.y / height, 0};
  // The pose is copied from the camera as it stands now, so this has to be repeated for as long as
  // the camera moves.
  t.SetPosition(eye.position() + eye.forward() * distance);
  t.SetRotation(eye.rotation());
}

Vector3 BoardEvaluateStep::RigRise() const {
  Vector3 rise(0, kLift, 0);
  const Camera* cam = camera.Get();
  const CameraPivot* rig = cameraPivot.Get();
  if (!cam || !target || !rig) return rise;
  // Where the camera will be, and how far back it must stand for the board to
  // fit the share of the view it may take (a wide window's short height).
  const Transform& eye = cam->transform();
  // Measured from where the lift will take the camera, since the rig has not moved yet when this
  // is asked.
  const Vector3 from = eye.position() + rise;
  const Vector2 view = FrustumSize(*cam, 1);
  // At distance d the view is d * view wide and high, so each quotient is the distance at which
  // the board just fills its share. With a view of 1.6 by 1 at distance 1, the width needs 27.5 /
  // 1.28, about 21.5, and the height 27.5 / 0.5 = 55; the larger one wins.
  const float needed = std::max(kShownSpan / (kShownWidthShare * view.x), kShownSpan / (kShownHeightShare * view.y));
  const Vector3 board = target->transform().position();
  const float back = needed - glm::distance(from, board);
  // Only ever moves the camera back: a board that already fits is not brought closer.
  if (back > 0) rise -= eye.forward() * back;
  // The board lifted toward the far side may stand too high in a short view:
  // the rig follows it along the view's up until its top edge is in view.
  const Vector3 eyeAt = eye.position() + rise;
  // Depth and top are measured along the camera's own axes. At depth 55 with view.y 1 the room is
  // 0.9 * 55 / 2 = 24.75, so a top at 30 raises the rig by 5.25. Moving along the view's up leaves
  // the depth, and so the fit found above, unchanged.
  const float depth = glm::dot(board - eyeAt, eye.forward());
  const float top = glm::dot(board - eyeAt, eye.up()) + kShownSpan / 2;
  const float room = kShownTopRoom * depth * view.y / 2;
  if (depth > 0 && top > room) rise += eye.up() * (top - room);
  // The caller adds the result to the rig's localPosition, so the world direction is turned into
  // the parent's space.
  const Transform* parent = rig->transform().parent();
  return parent ? parent->InverseTransformDirection(rise) : rise;
}

float BoardEvaluateStep::BackdropDistance() const {
  const Camera* cam = camera.Get();
  if (!cam || !target) return backgroundDistanceToCamera;
  // Depth-tested like everything else, a backdrop beyond the workbench would
  // hide nothing: it stands close behind the shown board when that is nearer.
  const float board = glm::distance(cam->transform().position(), target->transform().position());
  // With the default of 92, a board 50 away puts the backdrop at 66, while one 80 away would give
  // 96 and is held at 92.
  return std::min(backgroundDistanceToCamera, board + kBackdropBehindBoard);
}

// The matrix takes a scene point into the board's local space as it is now and out again through
// the rest pose: with the board raised by 30, a point at height 31 reads the paint laid at height
// 1. An identity boardRest_ stands for no show running and gives the identity.
void BoardEvaluateStep::KeepPaintOnBoard() {
  if (!setRendererOrder) return;
  static const int kPaintSpace = Shader::PropertyToID("_PaintSpace");
  // The paint is laid by scene position: where a point of the board was as it lay on the table.
  const Matrix4x4 space =
      wood && boardRest_ != Matrix4x4(1.0f) ? boardRest_ * wood->transform().worldToLocalMatrix() : Matrix4x4(1.0f);
  for (const Handle<Renderer>& r : setRendererOrder->renderers) {
    if (!r) continue;
    // Starts from the renderer's own block so that its other properties survive the write;
    // clearing otherwise keeps the previous renderer's values out of this one.
    if (const MaterialPropertyBlock* own = r->GetPropertyBlock())
      block_ = *own;
    else
      block_.Clear();
    block_.SetMatrix(kPaintSpace, space);
    r->SetPropertyBlock(block_);
  }
}

void BoardEvaluateStep::SetBackdropAlpha(float alpha) {
  if (!background) return;
  if (const std::shared_ptr<Material> m = background->material()) {
    m->SetFloat("_Alpha", alpha);
    // The renderer blends by the colour's alpha.
    Color c = m->color();
    c.a = alpha;
    m->SetColor(c);
  }
}

void BoardEvaluateStep::Begin() {
  isCompleted = false;
  // Called ahead of the check below, so the mode's hook runs even when the show is skipped.
  OnShowBegin();
  if (!wood || !target) {
    log::error("The board's evaluation has no {}; the show is skipped", wood ? "pivot" : "board");
    return;
  }
  SceneObject& pivot = *target;
  pivot.SetActive(true);
  pivot.transform().localPosition = kTargetStart;
  DestroyInvertedFaceMesh();
  if (invertedFaceMeshFilter && wood->faceMesh) {
    invertedFaceMesh = InvertedFaceMesh(*wood->faceMesh);
    invertedFaceMeshFilter->mesh = invertedFaceMesh;
  }
  // Has to be read before the pivot carries the board away, as it is the pose the paint is looked
  // up by.
  boardRest_ = wood->transform().localToWorldMatrix();
  // Keeps the board's world pose, so it does not jump when it changes parent.
  wood->transform().SetParent(&pivot.transform(), true);
  if (setRendererOrder) setRendererOrder->SetOrder(15);
  showRoutine_ = StartCoroutine(Show());
}

void BoardEvaluateStep::FollowFlip(float angle) {
  if (!target) return;
  // The flip tween reads its current value back from this field.
  flipAngle_ = angle;
  Transform& t = target->transform();
  // Built from the start rotation each time rather than added to the last one, so no error piles
  // up over the frames.
  t.localRotation = targetStartRotation_ * glm::angleAxis(glm::radians(angle), Vector3(0, 0, 1));
  FitBackdrop();
  KeepPaintOnBoard();
  // Past a quarter turn the board's face looks away from the camera.
  if (!facedAway_ && Wrapped(t.localEulerAngles().z) < -90) {
    // Latches so that the hook runs once; Show resets it. An Euler angle of 269 wraps to -91 and
    // triggers this, whereas -91 itself stays -91 and does the same.
    facedAway_ = true;
    OnFacingAway();
  }
}

Routine BoardEvaluateStep::Show() {
  if (CameraPivot* rig = cameraPivot.Get()) {
    rig->RotateYaw(0, kRigTurnSeconds, Ease::InOutSine);
    rig->RotatePitch(kRigPitch, kRigTurnSeconds, Ease::InOutSine);
  }
  co_await WaitSeconds{0.25f};

  // The callbacks below hold this handle and test it, so one that runs after the step is gone does
  // nothing.
  Handle<BoardEvaluateStep> self(this);
  if (background) {
    // Made transparent before it is activated, or it could show at its old alpha before the fade
    // starts.
    SetBackdropAlpha(0);
    FitBackdrop();
    background->sceneObject().SetActive(true);
    // The tween writes through a raw pointer; the copy captured in OnUpdate keeps the float alive
    // after this block is left.
    auto alpha = std::make_shared<float>(0.0f);
    Tween::To<float>(alpha.get(), 1.0f, kBackdropFadeSeconds)
        .OnUpdate([self, alpha] {
          if (self) self->SetBackdropAlpha(*alpha);
        })
        .SetTarget(this);
  }
  if (target) {
    Handle<SceneObject> pivot = target;
    liftFrom_ = pivot->transform().localPosition;
    targetStartRotation_ = pivot->transform().localRotation;
    facedAway_ = false;
    Tween::To<Vector3>([pivot] { return pivot ? pivot->transform().localPosition : Vector3(0); },
                       [self, pivot](Vector3 p) {
                         if (pivot) pivot->transform().localPosition = p;
                         if (self) self->KeepPaintOnBoard();
                       },
                       liftFrom_ + Vector3(0, kLift, LiftDepth()), kLiftSeconds)
        .SetEase(liftCurve)
        .SetTarget(this);
    flipAngle_ = 0;
    // Runs alongside the lift for the same two seconds. It ends on a full turn of -360, the same
    // pose as 0, so the swing can start from 0 without a jump.
    Tween::To<float>([self] { return self ? self->flipAngle_ : 0.0f; },
                     [self](float a) {
                       if (self) self->FollowFlip(a);
                     },
                     kFlipDegrees, kLiftSeconds)
        .SetEase(flipCurve)
        .SetTarget(this)
        .OnComplete([self] {
          if (!self) return;
          // The rig follows the board up once it has turned over.
          if (CameraPivot* rig = self->cameraPivot.Get())
            rig->Translate(rig->transform().localPosition + self->RigRise(), kRigTurnSeconds, Ease::Linear);
          self->swingAngle_ = 0;
          // Swings to -8 degrees in four seconds and back in four, repeating until KillTarget ends
          // it.
          Tween::To<float>([self] { return self ? self->swingAngle_ : 0.0f; },
                           [self](float a) {
                             if (!self || !self->target) return;
                             self->swingAngle_ = a;
                             self->target->transform().localRotation =
                                 self->targetStartRotation_ * glm::angleAxis(glm::radians(a), Vector3(0, 0, 1));
                             // The rig rises meanwhile: the backdrop keeps in front of it.
                             self->FitBackdrop();
                             self->KeepPaintOnBoard();
                           },
                           kSwingDegrees, kSwingSeconds)
              .SetEase(self->swingCurve)
              .SetLoops(-1, LoopType::Yoyo)
              .SetTarget(self.Get());
        });
  }
  // The tweens are not awaited: how long the board is shown before the screen opens is up to the
  // mode's routine.
  co_await BeforeScreen();

  LevelCompletedUIView* view = levelCompleteView.Get();
  if (!view) co_return;
  view->mode = ModeName();
  view->Show();
  view->glowStarWorldPosition = (target ? target->transform().position() : Vector3(0)) + Vector3(0, 0, 20);
  view->accuracyThresholds_1 = kStars1;
  view->accuracyThresholds_2 = kStars2;
  view->accuracyThresholds_3 = kStars3;
  view->accuracy = ShownAccuracy();
  view->rewardMultiplier = rewardMultiplier;
  // Nothing to keep on a board: only the x3 button is offered.
  view->Open(true, false);
  // The handle also ends the wait if the view is destroyed. Capturing it by reference is fine
  // because it lives in the coroutine's frame throughout the wait.
  Handle<LevelCompletedUIView> shown(view);
  co_await WaitUntil{[&shown] { return !shown || !shown->IsShowing(); }};
}

void BoardEvaluateStep::OnDestroy() { TweenManager::Instance().KillTarget(this); }

void BoardEvaluateStep::StopShow() {
  // Zero means no routine, so a second call has nothing to stop.
  if (showRoutine_) StopCoroutine(showRoutine_);
  showRoutine_ = 0;
  TweenManager::Instance().KillTarget(this);
}

void BoardEvaluateStep::DestroyInvertedFaceMesh() {
  // Cleared only while the filter still shows this step's mesh; one set by others stays.
  if (invertedFaceMeshFilter && invertedFaceMeshFilter->mesh == invertedFaceMesh) invertedFaceMeshFilter->mesh.reset();
  invertedFaceMesh.reset();
}

void BoardEvaluateStep::End() {
  // Comes first, so that no tween moves the pivot or rewrites the paint matrix while things are
  // put back.
  StopShow();
  if (levelCompleteView) levelCompleteView->Close();
  if (target) target->SetActive(false);
  if (background) background->sceneObject().SetActive(false);
  // The next level start places the board again; its local pose stays as it was on the pivot.
  if (wood) wood->transform().SetParent(woodCurrentParent ? &woodCurrentParent->transform() : nullptr, false);
  // The identity has to be set before the call below, which then hands it to the renderers, and
  // the paint is again looked up where the board lies.
  boardRest_ = Matrix4x4(1.0f);
  KeepPaintOnBoard();
  isCompleted = true;
  if (setRendererOrder) setRendererOrder->SetOrder(0);
  DestroyInvertedFaceMesh();
}

// Ends only the motions and the screen; handing the board back to its parent is End's work.
void BoardEvaluateStep::ClearLevel() {
  StopShow();
  if (levelCompleteView) levelCompleteView->Close();
  DestroyInvertedFaceMesh();
}

// The actions are moved on to the view, and the step keeps no copy.
void BoardEvaluateStep::SetActions(std::function<void()> OnRetryLevel, std::function<void()> OnNextLevel,
                                   std::function<void()> OnCoinsLanded) {
  if (levelCompleteView)
    levelCompleteView->SetActions(std::move(OnRetryLevel), std::move(OnNextLevel), std::move(OnCoinsLanded));
}

}  // namespace ws
