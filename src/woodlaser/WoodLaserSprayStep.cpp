/*
 * Runs the stencil painting as one coroutine, Play, which takes a mask off the queue, brings in
 * paper and can, waits for sprayStepDone, then has the paper peeled and commits the layer.
 * Meanwhile OnUpdate turns touches into stamps; the two meet in flags such as isSprayingReady.
 * Spray gathers in the paper texture, is laid through the mask over the committed paint in the
 * copy texture, and the outcome goes to the wood texture. StartLevel resets the flags, so it has
 * to run before Begin.
 */
#include "woodlaser/WoodLaserSprayStep.h"

#include <algorithm>
#include <cmath>

#include "board/StencilPaperController.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Random.h"
#include "engine/RenderTexture.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "level/CameraPivot.h"
#include "level/ToolMotion.h"
#include "paint/PaintPass.h"
#include "paint/RenderTextureUtility.h"
#include "woodlaser/SprayPainterController.h"
#include "woodlaser/WoodLaserSprayUIView.h"
#include "board/BoardPaintShader.h"

namespace ws {

namespace {

constexpr float kCameraSeconds = 1;
constexpr float kCameraPitch = 17;
constexpr Vector3 kCameraMove{0, 0, -6};
// The move lifts the board clear of the colour bar on an upright screen; on a
// wide one the board fills the height and the whole move would push its far
// edge out of view, so it shrinks to nothing from 3:4 to 4:3.
float CameraMoveShare(const Camera* camera) {
  // Without a camera 0.5 is used, which gives the whole move. A square screen gives 0.333 / 0.583
  // = 0.57, so the camera moves about -3.4 in z instead of -6.
  const float aspect = camera ? camera->aspect() : 0.5f;
  return std::clamp((4.0f / 3.0f - aspect) / (4.0f / 3.0f - 0.75f), 0.0f, 1.0f);
}
constexpr float kSettleSeconds = 0.5f;
constexpr float kPainterInSeconds = 0.4f;
constexpr float kPainterOutSeconds = 0.5f;
constexpr float kFollowRate = 40;
constexpr float kSwingAfterSpray = 2;
constexpr float kSwingInterval = 5;
constexpr float kHalfBoard = 15;

}  // namespace

void WoodLaserSprayStep::Initialize() {
  InitializePaint();
  // Read once: UpdateSpray aims along this stored direction, so turning the can later does not
  // change the aim.
  if (painterController) painterDirection = painterController->transform().forward();
  brushMesh.Clear();
  // A quad from -1 to 1, so the scale in StampMatrix is directly the stamp's half size in clip
  // space.
  brushMesh.vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  brushMesh.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  brushMesh.triangles = {0, 1, 3, 3, 1, 2};
  brushMesh.RecalculateBounds();
  brushMesh.MarkChanged();
  sprayPositionOffset = {0, 0, 4};
  if (sprayView) {
    // The screen keeps these callbacks, so they hold a handle and do nothing once the step is
    // gone.
    Handle<WoodLaserSprayStep> self(this);
    sprayView->OnFinish = [self] {
      if (self) self->sprayStepDone = true;
    };
    sprayView->OnReset = [self] {
      if (self) self->ResetState();
    };
  }
}

void WoodLaserSprayStep::StartLevel() {
  StartLevelPaint();
  sprayStepDone = isSpraying = isSprayingReady = isPainterActive = false;
  isPainterShowFinished = isPainterHideFinished = false;
  sprayFirstTouchValid = true;
}

void WoodLaserSprayStep::Begin() {
  isCompleted = false;
  SetPaperSoundsActive(true);
  if (sprayView) {
    sprayView->Show();
    sprayView->SetFinishButtonActive(false);
  }
  for (const Handle<SceneObject>& o : hiddenBackgroundObjects)
    if (o) o->SetActive(false);
  StartCoroutine(Play());
}

void WoodLaserSprayStep::End() {
  SetPaperSoundsActive(false);
  SetPaperActive(false);
  SetPainterActive(false);
  if (sprayView) sprayView->Hide();
  isCompleted = true;
}

void WoodLaserSprayStep::SetPainterActive(bool on) {
  if (painterController) painterController->sceneObject().SetActive(on);
}

Routine WoodLaserSprayStep::Play() {
  if (cameraPivot) {
    cameraPivot->RotateYaw(0, kCameraSeconds, Ease::InOutSine);
    cameraPivot->RotatePitch(kCameraPitch, kCameraSeconds, Ease::InOutSine);
    cameraPivot->Translate(cameraPivot->transform().localPosition + kCameraMove * CameraMoveShare(camera.Get()),
                           kCameraSeconds, Ease::InOutSine);
  }
  sceneObject().SetActive(true);
  if (painterController && painterHidePoint)
    painterController->transform().localPosition = painterHidePoint->transform().localPosition;
  SetPainterActive(false);
  isPainterActive = false;
  // The copy holds the committed layers and the paper the current spray; both begin empty.
  RenderTextureUtility::ClearRenderTextureColor(woodRenderTextureCopy());
  RenderTextureUtility::ClearRenderTextureColor(paperRenderTexture());
  co_await WaitSeconds{kSettleSeconds};

  if (woodSurfaceMaterial) woodSurfaceMaterial->EnableKeyword("PAINT_ON");

  while (!maskTextures.empty()) {
    // Cleared per layer, or the previous layer's finish press would end this one's wait at once.
    sprayStepDone = false;
    std::shared_ptr<Texture2D> mask = maskTextures.front();
    // Taken off before painting, so at the peel an empty queue marks the last layer: three masks
    // give StartCurlIn true, true, false.
    maskTextures.pop_front();
    if (!maskColors.empty()) maskColors.pop_front();
    if (paperController) paperController->SetMaskTexture(mask.get());
    if (woodPaintMaterial_Color) {
      woodPaintMaterial_Color->SetTexture("_MaskTex", mask.get());
      woodPaintMaterial_Color->SetTexture("_PaintTex", woodRenderTextureCopy());
    }
    SetPaperActive(true);
    co_await NextFrame{};
    if (paperController) paperController->SetPaintOn(true);
    ShowPaper();
    co_await WaitUntil{[this] { return isPaperShowFinished; }};

    ShowPainter();
    co_await WaitUntil{[this] { return isPainterShowFinished; }};
    co_await WaitUntil{[this] { return isSpraying || sprayStepDone; }};
    co_await WaitUntil{[this] { return sprayStepDone; }};

    HidePainter();
    co_await WaitUntil{[this] { return isPainterHideFinished; }};

    if (sprayView) sprayView->SetFinishButtonActive(false);
    // The last layer waits for the player's own peel.
    StartCurlIn(!maskTextures.empty());
    co_await WaitUntil{[this] { return !isCurlIn; }};
    // Old spray left in the paper would show through the next layer's mask.
    RenderTextureUtility::ClearRenderTextureColor(paperRenderTexture());
    // Commits the layer: the copy is what the next layer is laid over and what ResetState returns
    // to.
    if (woodRenderTexture() && woodRenderTextureCopy()) PaintPass::Snapshot(*woodRenderTexture(), *woodRenderTextureCopy());
  }
  End();
}

void WoodLaserSprayStep::ShowPainter() {
  if (!painterController) {
    // Without a can no tween reports its arrival, so the flags are raised here and Play can go on.
    isPainterShowFinished = isSprayingReady = true;
    return;
  }
  SetPainterActive(true);
  Transform* can = &painterController->transform();
  if (painterHidePoint) can->localPosition = painterHidePoint->transform().localPosition;
  // A missing start point makes the can's own position the target; the tween still completes and
  // raises the flags.
  const Vector3 to = painterStartPoint ? painterStartPoint->transform().localPosition : can->localPosition;
  // An earlier tween still running would pull the can against this one.
  TweenManager::Instance().KillTarget(can);
  Handle<WoodLaserSprayStep> self(this);
  Tween::To<Vector3>([can] { return can->localPosition; }, [can](Vector3 p) { can->localPosition = p; }, to,
                     kPainterInSeconds)
      .SetEase(Ease::OutQuad)
      .SetTarget(can)
      .OnComplete([self] {
        if (self) self->isPainterShowFinished = self->isSprayingReady = true;
      });
}

void WoodLaserSprayStep::HidePainter() {
  // Cleared before the tween starts: UpdateSpray then ignores touches, and OnUpdate stops drawing
  // the can toward its spray target, which would fight the tween.
  isSprayingReady = false;
  isPainterActive = false;
  if (!painterController) {
    isPainterHideFinished = true;
    return;
  }
  Transform* can = &painterController->transform();
  const Vector3 to = painterHidePoint ? painterHidePoint->transform().localPosition : can->localPosition;
  TweenManager::Instance().KillTarget(can);
  Handle<WoodLaserSprayStep> self(this);
  Tween::To<Vector3>([can] { return can->localPosition; }, [can](Vector3 p) { can->localPosition = p; }, to,
                     kPainterOutSeconds)
      .SetEase(Ease::InQuad)
      .SetTarget(can)
      .OnComplete([self] {
        if (self) self->isPainterHideFinished = true;
      });
}

// The board spans -15 to 15 and clip space -1 to 1; scene z runs down the picture, hence the
// minus. Point (7.5, 0, 3) without jitter lands at (0.5, -0.2). Vertices are scaled, turned, then
// moved, so the turn is about the stamp's own centre. A scale of 0.2 reaches 3 board units either
// way.
Matrix4x4 WoodLaserSprayStep::StampMatrix(Vector3 p, Vector2 jitter, float degrees) {
  Matrix4x4 m = glm::translate(Matrix4x4(1), Vector3((p.x + jitter.x) / kHalfBoard, (jitter.y - p.z) / kHalfBoard, 0));
  m = glm::rotate(m, degrees * kDeg2Rad, Vector3(0, 0, 1));
  return glm::scale(m, Vector3(kStampScale));
}

void WoodLaserSprayStep::Stamp(Vector3 p, Vector2 jitter, float degrees) {
  RenderTexture* paper = paperRenderTexture();
  RenderTexture* wood = woodRenderTexture();
  if (!painterController || !painterController->material || !paper || !wood) return;
  RenderTexture* previous = Graphics::GetRenderTarget();
  Graphics::SetRenderTarget(paper);
  // The placement goes in through OnPreDraw, so the draw call itself takes an identity matrix.
  painterController->OnPreDraw(StampMatrix(p, jitter, degrees));
  Graphics::DrawMeshNow(brushMesh, Matrix4x4(1), *painterController->material, 0);
  Graphics::SetRenderTarget(previous);
  const auto* stamp = dynamic_cast<BoardPaintShader*>(Graphics::FindShader(painterController->material->shaderName));
  // Another type of shader cannot report what it touched, so the whole paper counts as changed.
  lastStampRect = stamp ? stamp->LastTouchedRect() : RectInt{0, 0, paper->width(), paper->height()};
  if (!woodPaintMaterial_Color || lastStampRect.width <= 0 || lastStampRect.height <= 0) return;
  // Only what the stamp changed needs the layer laid again; the rest of the
  // board already shows it.
  woodPaintMaterial_Color->SetVector("_Rect", Vector4(lastStampRect.x, lastStampRect.y, lastStampRect.width,
                                                      lastStampRect.height));
  Graphics::Blit(paper, *wood, *woodPaintMaterial_Color);
}

// Ending a touch also makes the next one eligible again. A touch that began on the interface
// passes false, so it does not bring up the buttons.
void WoodLaserSprayStep::StopSpray(bool showButtons) {
  if (showButtons && sprayView) sprayView->SetFinishButtonActive(true);
  isSpraying = false;
  sprayFirstTouchValid = true;
  if (painterController) painterController->SetSprayActive(false);
}

void WoodLaserSprayStep::UpdateSpray() {
  if (!isSprayingReady) return;
  const Touch* first = ToolMotion::FirstTouch();
  if (!first) return;
  const Touch& touch = *first;
  const bool ends = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  // A touch that starts on the interface stays refused until it ends, even if it slides onto the
  // board.
  if (touch.phase == TouchPhase::Began && ToolMotion::OverInterface(touch)) sprayFirstTouchValid = false;
  if (!sprayFirstTouchValid) {
    if (ends) StopSpray(false);
    return;
  }
  if (ends) {
    StopSpray(true);
    return;
  }
  if (touch.phase != TouchPhase::Moved && touch.phase != TouchPhase::Stationary) return;
  Vector3 hit;
  // Off the paper nothing is stamped, but isSpraying stays set, so sliding back carries on without
  // switching the spray on again.
  if (!RaycastPaper(touch.position, hit)) return;
  isPainterActive = true;
  if (!isSpraying) {
    isSpraying = true;
    if (painterController) painterController->SetSprayActive(true);
  }
  Vector3 p = hit;
  if (painterController) {
    const Vector3 nozzle = painterController->sprayPoint ? painterController->sprayPoint->transform().position()
                                                         : painterController->transform().position();
    const Vector3 aim = glm::length(painterDirection) > 1e-6f ? glm::normalize(painterDirection) : Vector3(0, -1, 0);
    const float along = glm::dot(raycastPlane.normal, aim);
    p = nozzle;
    // An aim parallel to the plane has no meeting point; the nozzle's position is kept and a
    // division by zero avoided.
    if (std::abs(along) > 1e-6f) {
      // Solves normal . (nozzle + aim * t) + distance = 0. With normal (0, 1, 0), distance 0,
      // nozzle height 12 and aim (0, -1, 0), along is -1 and t is 12, so the stamp lands at height
      // 0.
      const float t = -(glm::dot(raycastPlane.normal, nozzle) + raycastPlane.distance) / along;
      p = nozzle + aim * t;
    }
  }
  const Vector2 jitter{Random::Range(-kJitter, kJitter), Random::Range(-kJitter, kJitter)};
  Stamp(p, jitter, static_cast<float>(Random::Range(0, 360)));
  // With aim (0, -1, 0) and offset (0, 0, 4), a hit at (2, 0, 3) sends the can to (2, 12, 7).
  painterTargetPosition = hit + sprayPositionOffset - kPainterBack * painterDirection;
  // Restarted by every stamp, so the can does not swing until 2 s after the last one, then every 5
  // s.
  painterSwingTimer = kSwingAfterSpray;
}

void WoodLaserSprayStep::OnUpdate(float dt) {
  // Runs first, so the can moves toward this frame's target.
  UpdateSpray();
  if (isPainterActive && painterController) {
    Transform& can = painterController->transform();
    // At 1/60 s the can closes two thirds of the gap; from 0.025 s it closes all of it, and the
    // clamp keeps a long frame from overshooting.
    can.localPosition += (painterTargetPosition - can.localPosition) * std::clamp(dt * kFollowRate, 0.0f, 1.0f);
  }
  UpdateCurl(dt);
  painterSwingTimer -= dt;
  if (painterSwingTimer < 0) {
    if (painterController) painterController->Swing();
    painterSwingTimer = kSwingInterval;
  }
}

void WoodLaserSprayStep::ResetState() {
  if (woodRenderTexture() && woodRenderTextureCopy()) PaintPass::Restore(*woodRenderTextureCopy(), *woodRenderTexture());
  // The paper is emptied too, or the next stamp's blit would bring the old spray back inside its
  // rectangle.
  RenderTextureUtility::ClearRenderTextureColor(paperRenderTexture());
}

// Uses the copy as scratch, since a pass should not read the texture it writes. This overwrites
// the committed paint kept there, so it belongs after the last layer.
void WoodLaserSprayStep::ApplyShadowAndDecor() {
  RenderTexture* wood = woodRenderTexture();
  RenderTexture* copy = woodRenderTextureCopy();
  if (!wood || !copy) return;
  float strength = 0;
  for (const std::shared_ptr<Texture2D>& shadow : shadowTextures) {
    // Later shadows are laid more strongly: 0.18, 0.36, 0.54.
    strength += kShadowStep;
    if (!woodPaintMaterial_Shadow) break;
    woodPaintMaterial_Shadow->SetFloat("_Strength", strength);
    woodPaintMaterial_Shadow->SetTexture("_ShadowTex", shadow.get());
    Graphics::Blit(wood, *copy, *woodPaintMaterial_Shadow);
    PaintPass::Restore(*copy, *wood);
  }
  if (woodPaintMaterial_Decor)
    for (const std::shared_ptr<Texture2D>& decor : decorTextures)
      if (decor) Graphics::Blit(decor.get(), *wood, *woodPaintMaterial_Decor);
}

void WoodLaserSprayStep::OnDestroy() {
  BoardPaintStepBase::OnDestroy();
  // The tweens reach the can's transform through a raw pointer, so they are stopped here.
  if (painterController) TweenManager::Instance().KillTarget(&painterController->transform());
}

}  // namespace ws
