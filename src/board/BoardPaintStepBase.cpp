/*
 * Runs the shared part of a board paint step: taking the textures, resetting for a level, laying
 * the paper and peeling it off. InitializePaint comes first, because StartLevelPaint clears the
 * board texture it provides and fills the queues from the level. ShowPaper raises
 * isPaperShowFinished at the end of its animation, and CurlHint waits for that flag before it
 * points at the corner. StartCurlIn arms the peel, and UpdateCurl then moves the paper frame by
 * frame until isCurlIn drops. Release unbinds the textures before it returns them to the pool.
 */
#include "board/BoardPaintStepBase.h"

#include "board/LevelProperty.h"
#include "board/StencilPaperController.h"
#include "board/TutorialCurl.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "level/ToolMotion.h"
#include "paint/RenderTextureUtility.h"
#include "util/DelayedCall.h"

namespace ws {

namespace {

constexpr float kPaperSlideSeconds = 0.5f;
// The corner starts down 0.1 s before the 0.5 s slide ends and lies flat at 0.4 + 1 = 1.4 s. The
// stick sound falls in between, at 0.65 s.
constexpr float kCornerDelay = 0.4f;
constexpr float kCornerSeconds = 1;
constexpr float kStickSoundDelay = 0.65f;
constexpr float kHintWait = 1;

RenderTexture* TakeTexture(int size) {
  RenderTexture* rt = RenderTextureUtility::CreateRenderTexture(size);
  // The board square ends at the texture's edge; nothing repeats past it.
  rt->wrapMode = TextureWrapMode::Clamp;
  RenderTextureUtility::ClearRenderTexture(rt);
  return rt;
}

}  // namespace

// Textures already in the slots are kept and ownsTextures_ stays false, so Release leaves them to
// whoever set them. The slots must be filled before the paper and the board material are bound to
// them below.
void BoardPaintStepBase::InitializePaint() {
  if (!mainTexture) {
    SetTexture(TakeTexture(textureSize), TakeTexture(textureSize), TakeTexture(textureSize));
    ownsTextures_ = true;
  }
  if (paperController) {
    paperController->ConstructMesh(paperSize, paperSize.x * 0.125f);
    paperController->SetPaintTexture(paperRenderTexture());
  }
  SetPaperActive(false);
  if (woodSurfaceMaterial) woodSurfaceMaterial->SetTexture("_PaintTex", woodRenderTexture());
  // The plane holds the points where normal · p + distance = 0, so a distance of -height puts it
  // at y = height. It is rebuilt here so that a height changed from the default 3.25 counts in
  // RaycastPaper.
  raycastPlane = {{0, 1, 0}, -height};
}

void BoardPaintStepBase::Release() {
  // The material is touched only while it still shows this step's texture; a texture bound since
  // by someone else stays.
  if (woodSurfaceMaterial && woodSurfaceMaterial->GetTexture(Shader::PropertyToID("_PaintTex")) == mainTexture) {
    // Bare wood again: the paint it showed goes back to the pool.
    woodSurfaceMaterial->SetTexture("_PaintTex", nullptr);
    woodSurfaceMaterial->DisableKeyword("PAINT_ON");
  }
  if (paperController) paperController->SetPaintTexture(nullptr);
  // The bindings above are undone for handed-over textures too; only the return to the pool
  // depends on ownership.
  if (!ownsTextures_) return;
  for (RenderTexture* rt : {mainTexture, tempTexture, cachedTexture}) RenderTextureUtility::ReleaseRenderTexture(rt);
  // Empty slots make the next InitializePaint take new textures, since it tests mainTexture.
  SetTexture(nullptr, nullptr, nullptr);
  ownsTextures_ = false;
}

void BoardPaintStepBase::StartLevelPaint() {
  isCompleted = false;
  isCurlIn = isCurlInAuto = isCurling = false;
  isPaperShowFinished = false;
  curlInFirstTouchValid = true;
  curlInAutoDirection = kCurlInAutoDirection;
  curlInAutoSpeed = kCurlInAutoSpeed;
  RenderTextureUtility::ClearRenderTextureColor(woodRenderTexture());
  maskTextures.clear();
  maskColors.clear();
  shadowTextures.clear();
  decorTextures.clear();
  if (!levelProperty) return;
  // Rasterising is skipped while the id and all three polygon sets match the copy, so replaying a
  // level reuses its textures. The copy is needed because levelProperty is const and BuildTextures
  // writes into the object.
  if (!textured_ || textured_->id != levelProperty->id || textured_->maskPolygons != levelProperty->maskPolygons ||
      textured_->shadowPolygons != levelProperty->shadowPolygons || textured_->decorPolygons != levelProperty->decorPolygons) {
    textured_ = std::make_shared<LevelProperty>(*levelProperty);
    textured_->BuildTextures(textureSize);
  }
  const LevelProperty& level = *textured_;
  for (size_t i = 0; i < level.maskTextures.size(); ++i) {
    maskTextures.push_back(level.maskTextures[i]);
    // maskColors stays as long as maskTextures: with three masks and two colours, the third mask
    // gets white.
    maskColors.push_back(i < level.maskColors.size() ? level.maskColors[i] : Color(1, 1, 1, 1));
  }
  shadowTextures.assign(level.shadowTextures.begin(), level.shadowTextures.end());
  decorTextures.assign(level.decorTextures.begin(), level.decorTextures.end());
}

void BoardPaintStepBase::SetPaperActive(bool on) {
  if (paperController) paperController->sceneObject().SetActive(on);
}

void BoardPaintStepBase::SetPaperSoundsActive(bool on) {
  for (const Handle<AudioSource>& s : {sfxPaperStick, sfxPaperPeel})
    if (s) s->sceneObject().SetActive(on);
}

void BoardPaintStepBase::ShowPaper() {
  isPaperShowFinished = false;
  if (!paperController) {
    // Without a paper there is nothing to wait for; left false, the flag would hold CurlHint in
    // its wait.
    isPaperShowFinished = true;
    return;
  }
  StencilPaperController& paper = *paperController;
  Transform* sheet = &paper.transform();
  const Vector3 in = paperPositionIn ? paperPositionIn->transform().localPosition : Vector3(0);
  sheet->localPosition = {in.x, kPaperHeight, in.z};
  // A slide still running from an earlier show would fight the new one over the same position.
  TweenManager::Instance().KillTarget(sheet);
  Tween::To<Vector3>([sheet] { return sheet->localPosition; }, [sheet](Vector3 p) { sheet->localPosition = p; },
                     Vector3(0, kPaperHeight, 0), kPaperSlideSeconds)
      .SetEase(Ease::OutQuad)
      .SetTarget(sheet);
  // The callbacks below can fire after this step is gone, so they hold a handle and test it rather
  // than capture this.
  Handle<BoardPaintStepBase> self(this);
  if (paper.backPoint && paper.curlShowFrom && paper.curlShowTo) {
    Transform* corner = &paper.backPoint->transform();
    corner->localPosition = paper.curlShowFrom->transform().localPosition;
    TweenManager::Instance().KillTarget(corner);
    Tween::To<Vector3>([corner] { return corner->localPosition; }, [corner](Vector3 p) { corner->localPosition = p; },
                       paper.curlShowTo->transform().localPosition, kCornerSeconds)
        .SetDelay(kCornerDelay)
        .SetEase(Ease::InOutQuad)
        .SetTarget(corner)
        .OnComplete([self] {
          if (self) self->isPaperShowFinished = true;
        });
  } else {
    // With no corner to animate, the flag rises after the same 1.4 s the corner tween would take.
    StartCoroutine(DelayScaled(kCornerDelay + kCornerSeconds, [self] {
      if (self) self->isPaperShowFinished = true;
    }));
  }
  Handle<AudioSource> stick = sfxPaperStick;
  StartCoroutine(DelayScaled(kStickSoundDelay, [stick] {
    if (stick) stick->Play();
  }));
}

void BoardPaintStepBase::StartCurlIn(bool automatic) {
  isCurlIn = true;
  isCurling = false;
  isCurlInAuto = automatic;
  // A drag in UpdateCurl overwrites the direction, so each peel starts from the defaults again.
  curlInAutoDirection = kCurlInAutoDirection;
  curlInAutoSpeed = kCurlInAutoSpeed;
  StartCoroutine(CurlHint());
}

// Solves normal · (origin + t * direction) + distance = 0 for t. A camera at y = 23.25 looking
// straight down on the plane at 3.25 gives t = -(23.25 - 3.25) / -1 = 20.
bool BoardPaintStepBase::RaycastPaper(Vector2 screen, Vector3& hit) const {
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(screen);
  const float along = glm::dot(raycastPlane.normal, ray.direction);
  // A ray almost parallel to the plane would divide by nearly zero.
  if (std::abs(along) < 1e-6f) return false;
  const float t = -(glm::dot(raycastPlane.normal, ray.origin) + raycastPlane.distance) / along;
  if (t < 0) return false;
  hit = ray.origin + ray.direction * t;
  return true;
}

// The automatic peel takes the frame before touches are read, so the player can't steer it once it
// runs.
void BoardPaintStepBase::UpdateCurl(float dt) {
  if (!isCurlIn || !paperController) return;
  StencilPaperController& paper = *paperController;
  if (isCurlInAuto) {
    // At 80 units a second, a frame of 1/60 s moves the curl by about 1.33 units.
    Vector3 move = curlInAutoDirection * curlInAutoSpeed * dt;
    paper.Curl(move);
    if (glm::length(paper.GetCurlPosition()) > kPeelEndDistance) isCurlIn = isCurlInAuto = isCurling = false;
    return;
  }
  const Touch* first = ToolMotion::FirstTouch();
  if (!first) return;
  const Touch& touch = *first;
  // A touch that began on the interface is ignored until it ends, even if it slides onto the
  // paper.
  if (!curlInFirstTouchValid) {
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      curlInFirstTouchValid = true;
      isCurling = false;
    }
    return;
  }
  if (touch.phase == TouchPhase::Began && ToolMotion::OverInterface(touch)) {
    curlInFirstTouchValid = false;
    return;
  }
  Vector3 hit;
  if (!RaycastPaper(touch.position, hit)) return;
  // The first contact only sets the point to measure from, so the paper doesn't jump to the
  // finger.
  if (touch.phase == TouchPhase::Began) {
    isCurling = true;
    curlInPreviousTouchPosition = hit;
    return;
  }
  if (touch.phase != TouchPhase::Moved) return;
  Vector3 delta = hit - curlInPreviousTouchPosition;
  paper.Curl(delta);
  curlInPreviousTouchPosition = hit;
  // isCurlIn stays true here, so the next call goes on in the automatic branch.
  if (glm::length(paper.GetCurlPosition()) > kPeelAutoDistance) {
    if (sfxPaperPeel) sfxPaperPeel->Play();
    isCurlInAuto = true;
    const float len = glm::length(delta);
    // The peel goes on the way the last drag went: a delta of (3, 0, 4) has length 5 and gives
    // (0.6, 0, 0.8). A delta too short to normalise falls back to the default direction.
    curlInAutoDirection = len > 1e-6f ? delta / len : kCurlInAutoDirection;
    curlInAutoSpeed = kCurlInAutoSpeed;
  }
}

Routine BoardPaintStepBase::CurlHint() {
  if (tutorialCurl) tutorialCurl->Hide(false);
  co_await WaitSeconds{kHintWait};
  co_await WaitUntil{[this] { return isPaperShowFinished; }};
  // The handles are tested after the waits, since their objects may have gone in the meantime.
  if (!tutorialCurl || !camera || !paperController || !paperController->backPoint) co_return;
  const Vector3 v = camera->WorldToViewportPoint(paperController->backPoint->transform().position());
  const Vector2 size = canvas ? Vector2(canvas->rect().width, canvas->rect().height) : Vector2(0);
  // Viewport coordinates run from 0 to 1; the hint's x counts from the canvas centre and its y
  // from the bottom. On a 1000 x 2000 canvas, (0.75, 0.25) becomes (250, 500).
  tutorialCurl->Show({(v.x - 0.5f) * size.x, v.y * size.y});
  while (tutorialCurl && tutorialCurl->isShowing) {
    // UpdateCurl sets isCurling at the first touch on the paper plane, and this loop picks it up
    // once a frame.
    if (isCurling) {
      tutorialCurl->Hide(true);
      co_return;
    }
    co_await NextFrame{};
  }
}

// The tweens hold plain Transform pointers and target the paper's objects, not this step, so they
// are stopped by those targets here.
void BoardPaintStepBase::OnDestroy() {
  if (paperController) {
    TweenManager::Instance().KillTarget(&paperController->transform());
    if (paperController->backPoint) TweenManager::Instance().KillTarget(&paperController->backPoint->transform());
  }
}

}  // namespace ws
