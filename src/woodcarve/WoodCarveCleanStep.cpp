/*
 * Runs the sanding step: a touch draws the sander over a flat work plane, and its moves close to
 * that plane clip the surface in circles. Initialize must come first, since it records the
 * untouched polygons and the plane; StartLevel restores the surface and Begin slides the sander
 * in. OnUpdate then does the work of each frame until End, which slides the sander out and only
 * then reports completion. Slides are tweens targeted at the sander's transform, so code that
 * takes the sander over kills them by that target.
 */
#include "woodcarve/WoodCarveCleanStep.h"

#include <algorithm>
#include <cmath>

#include "board/TerrainCutter.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/SceneObject.h"
#include "engine/Tween.h"
#include "engine/TweenManager.h"
#include "level/SwipeHint.h"
#include "level/ToolParticles.h"
#include "woodcarve/ClipPointCollection.h"
#include "woodcarve/SanderTool.h"
#include "woodcarve/WoodCarveCleanUIView.h"

namespace ws {

namespace {

constexpr float kSlideSeconds = 1;
// The sander waits off screen on this side or the other.
constexpr float kOffstageX = 100;
// Sanding clips only this close above the plane, and only with this much motion in a frame.
constexpr float kReachAbovePlane = 1;
constexpr float kMinMove = 0.05f;
// Circles of one frame's wipe at most (a board's diagonal at half a radius apart, and more).
constexpr int kMaxWipes = 64;

}  // namespace

Transform* WoodCarveCleanStep::sander() const { return sanderTool ? &sanderTool->transform() : nullptr; }

void WoodCarveCleanStep::Initialize() {
  if (surface) {
    surface->Initialize();
    // Taken before any sanding, because ResetState puts exactly this back.
    beginPolygonData = surface->GetPolygonData();
  }
  sanderStartPosition = {8, 3.5f, -21};
  // The plane y = planeHeight of the step's space, in the world the camera sees.
  const Vector3 onPlane = transform().TransformPoint({0, planeHeight, 0});
  // A point p lies on the plane when dot(normal, p) + distance = 0, so a plane at height 2 has
  // distance -2. RaycastPlane negates it again to get the height.
  motion.workPlane = Plane{.normal = {0, 1, 0}, .distance = -onPlane.y};
  motion.workAxisX = {1, 0, 0};
  motion.workAxisY = {0, 0, 1};
  // Shifts the touch by a tenth of the screen height, 192 on a screen 1920 high; it is worked out
  // once, here.
  touchOffset = {0, 0.1f * static_cast<float>(Screen::height)};
  feedback.effectSeconds = kEffectSeconds;
  if (cleanView) {
    // The callbacks hold a handle and test it, so a view that outlives this step calls nothing.
    Handle<WoodCarveCleanStep> self(this);
    cleanView->OnFinish = [self] {
      if (self) self->End();
    };
    cleanView->OnResetState = [self] {
      if (self) self->ResetState();
    };
  }
}

void WoodCarveCleanStep::StartLevel() {
  if (sanderTool) sanderTool->sceneObject().SetActive(true);
  ResetState();
  ++sessionPlayTimeCount;
  if (sessionPlayTimeCount == 1) StartCoroutine(SwipeHintRoutine());
  // Without this a replay would leave two haptic loops pulsing at once.
  StopCoroutine(hapticRoutine_);
  hapticRoutine_ = StartCoroutine(HapticRoutine());
}

// Also the view's reset callback, so it can run in the middle of a session. It leaves ending_ and
// isCompleted alone; Begin clears those.
void WoodCarveCleanStep::ResetState() {
  if (surface) {
    surface->sceneObject().SetActive(true);
    surface->SetPolygonData(beginPolygonData);
  }
  if (cleanView) cleanView->SetFinishButtonEnabled(false);
  if (sandingPointCollection) sandingPointCollection->Spawn();
}

void WoodCarveCleanStep::Begin() {
  isCompleted = false;
  ending_ = false;
  ShowSander();
  if (cleanView) cleanView->Show();
}

void WoodCarveCleanStep::ShowSander() {
  Transform* s = sander();
  if (!s) return;
  // Starts off stage on the side the sander is already on: x = 8 jumps to 100, while zero or less
  // jumps to -100.
  s->localPosition = {s->localPosition.x > 0 ? kOffstageX : -kOffstageX, sanderStartPosition.y, sanderStartPosition.z};
  SlideSander(sanderStartPosition);
}

Tween WoodCarveCleanStep::SlideSander(Vector3 to) {
  Transform* s = sander();
  if (!s) return {};
  // Two slides would write the same position each frame, so the earlier one goes first.
  TweenManager::Instance().KillTarget(s);
  Handle<SanderTool> h = sanderTool;
  return Tween::To<Vector3>([h] { return h ? h->transform().localPosition : Vector3(0); },
                            [h](Vector3 p) {
                              if (h) h->transform().localPosition = p;
                            },
                            to, kSlideSeconds)
      .SetTarget(s);
}

// The current sander is removed only after the new object proves to have a SanderTool, so a bad
// template leaves the step with a working tool.
void WoodCarveCleanStep::SpawnSander(const Template& sanderTemplate) {
  if (!sanderTemplate) {
    log::warn("WoodCarveCleanStep: no sander template; the sander stays as it is");
    return;
  }
  SceneObject& o = Instantiate(sanderTemplate, scene(), &transform());
  SanderTool* tool = o.GetComponent<SanderTool>();
  if (!tool) {
    log::warn("WoodCarveCleanStep: the sander template '{}' has no SanderTool; the sander stays as it is", o.name);
    scene().Destroy(o);
    return;
  }
  if (Transform* old = sander()) {
    // The new one arrives from where the old one was.
    o.transform().localPosition = old->localPosition;
    TweenManager::Instance().KillTarget(old);
    scene().Destroy(old->sceneObject());
  }
  sanderTool = tool;
  ShowSander();
}

void WoodCarveCleanStep::OnUpdate(float dt) {
  // Finished: the sander is on its way out and takes no more touches.
  if (ending_) return;
  // Read before the touch work so that the button is enabled on the change to clear, not again on
  // each later frame.
  const bool wasClear = sandingPointCollection && sandingPointCollection->IsClear();
  UpdateTouch(dt);
  const bool clear = sandingPointCollection && sandingPointCollection->IsClear();
  if (clear != wasClear && clear && cleanView) cleanView->SetFinishButtonEnabled(true);
}

// The work axes are world x and z, so w.y is a z coordinate here. The result is in the step's own
// space, like the sander's target.
Vector3 WoodCarveCleanStep::RaycastPlane(Vector2 touchPosition) const {
  const Vector2 w = motion.TouchWorldPoint(touchPosition);
  const float y = -motion.workPlane.value_or(Plane{}).distance;
  return transform().InverseTransformPoint({w.x, y, w.y});
}

void WoodCarveCleanStep::UpdateTouch(float dt) {
  if (const Touch* t = ToolMotion::FirstTouch()) {
    bool handled = false;
    // A touch that begins on the interface clears this flag, so its later moves are ignored too,
    // until it ends or is cancelled.
    if (isFirstTouchValid) {
      if (t->phase == TouchPhase::Began && ToolMotion::OverInterface(*t)) {
        isFirstTouchValid = false;
        handled = true;
      } else if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Moved) {
        if (t->phase == TouchPhase::Began) {
          isSanding = true;
          if (sanderTool) sanderTool->isRotating = true;
          // Out of its slide-in: the slide would draw it away from where it wipes.
          if (Transform* s = sander()) TweenManager::Instance().KillTarget(s);
        }
        // The previous point stands in when the ray misses the plane.
        motion.previousTouchPoint = {sanderTargetPosition.x, sanderTargetPosition.z};
        sanderTargetPosition = RaycastPlane(t->position + touchOffset);
        handled = true;
      }
    }
    // A finger held still matches neither branch: isSanding stays set and the sander keeps closing
    // in on its last target.
    if (!handled && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) {
      isSanding = false;
      if (sanderTool) sanderTool->isRotating = false;
      isFirstTouchValid = true;
    }
  }

  if (Transform* s = sander()) {
    const Vector3 from = s->localPosition;
    if (isSanding) {
      // The target's height is forced to the plane, so the sander sinks from its resting height
      // while it follows the finger.
      sanderTargetPosition.y = planeHeight;
      const Vector3 to = from + (sanderTargetPosition - from) * ToolMotion::Approach(kFollowRate, dt);
      s->localPosition = to;
      // No wiping while the sander is still coming down, or when it barely moves.
      if (to.y < planeHeight + kReachAbovePlane && glm::distance(to, from) > kMinMove) {
        // A move longer than the pad's reach wipes the whole way, in circles half a radius apart,
        // so a fast sweep leaves no islands of dust (or unmarked points) behind the sander.
        const Vector2 c0 = ToClippingCoordinate(from), c = ToClippingCoordinate(to);
        const float r = terrainCutter ? terrainCutter->radius : 0.0f;
        const float length = glm::distance(c0, c);
        // With r = 0.5 and a move of 2, ceil(2 / 0.25) gives 8 circles. Past 32 radii the cap of
        // 64 holds and the circles lie further apart. A move within r needs just the one at its
        // end.
        const int n = length > r && r > 0 ? std::min(kMaxWipes, static_cast<int>(std::ceil(length / (r * 0.5f)))) : 1;
        bool wiped = false;
        for (int k = 1; k <= n; ++k) {
          // The last circle uses c itself, so rounding can't leave it short of the sander.
          const Vector2 p = k == n ? c : c0 + (c - c0) * (static_cast<float>(k) / static_cast<float>(n));
          if (terrainCutter && terrainCutter->Clip(p)) wiped = true;
          if (pointCollection) pointCollection->Clip(p, r);
        }
        // Contact feedback needs at least one circle for which the cutter returned true; moving
        // over a part already wiped need not keep it going.
        if (wiped) {
          if (feedback.isEffectActive)
            feedback.KeepAlive();
          else
            feedback.BeginContact();
        }
      }
    } else {
      s->localPosition = from + (sanderStartPosition - from) * ToolMotion::Approach(kReturnRate, dt);
    }
  }

  feedback.Update(dt);
  if (Transform* s = sander()) {
    // Done after the sander has moved, so the effects don't trail by a frame. Local positions are
    // copied as they are, which lines up only if the parents' spaces match.
    for (const Handle<SceneObject>& follower : {cutPfxTransform, cutSfxTransform})
      if (follower) follower->transform().localPosition = s->localPosition;
  }
}

Routine WoodCarveCleanStep::SwipeHintRoutine() {
  if (!cleanView || !cleanView->tutorialSwipe) co_return;
  Handle<SwipeHint> hint = cleanView->tutorialSwipe;
  // The handle is tested again after each wait, since the hint may be destroyed while this routine
  // sleeps.
  hint->Hide(false);
  co_await WaitSeconds{1};
  if (!hint) co_return;
  hint->Show(true);
  co_await WaitUntil{[this, &hint] { return !hint || (hint->IsShown() && sanderTool && sanderTool->isRotating); }};
  if (hint) hint->Hide(true);
}

// Never finishes by itself; StartLevel and End stop it through hapticRoutine_. While the particles
// play it pulses every kPulseSeconds, otherwise it looks again on the next frame.
Routine WoodCarveCleanStep::HapticRoutine() {
  for (;;) {
    if (feedback.particles && feedback.particles->isPlaying()) {
      feedback.vibrateResetTime = 0;
      feedback.Pulse(kPulseMilliseconds, 0);
      co_await WaitSeconds{kPulseSeconds};
    } else {
      co_await NextFrame{};
    }
  }
}

void WoodCarveCleanStep::End() {
  if (ending_) return;
  // Set before the slide out starts: OnUpdate then returns early and no longer eases the sander
  // back to its start position. It also makes a second End do nothing.
  ending_ = true;
  if (surface) surface->sceneObject().SetActive(false);
  if (cleanView) cleanView->Hide();
  StopCoroutine(hapticRoutine_);
  hapticRoutine_ = 0;
  isSanding = false;
  feedback.Stop();
  Transform* s = sander();
  if (!s) {
    // With no sander there is no slide to wait for, so the step completes at once.
    isCompleted = true;
    return;
  }
  sanderTool->isRotating = false;
  // Leaves by the side it is on, and ShowSander reads the sign of x to bring it back from there.
  sanderHidePosition = {s->localPosition.x > 0 ? kOffstageX : -kOffstageX, sanderStartPosition.y, sanderStartPosition.z};
  Handle<WoodCarveCleanStep> self(this);
  SlideSander(sanderHidePosition).OnComplete([self] {
    if (self) self->isCompleted = true;
  });
}

void WoodCarveCleanStep::OnDestroy() {
  // The slide is killed while its target can still be reached through the sander.
  if (Transform* s = sander()) TweenManager::Instance().KillTarget(s);
  feedback.Release();
}

}  // namespace ws
