/*
 * Runs the router's cut from the approach to the lifting of the cut pieces. StartLevel places the
 * board and turns the level into outline points, which Begin needs to build the path and stack it.
 * StartNewPath glides the cutter to the path's start and only then enables touch; from there
 * OnUpdate calls Drive while a valid finger is down. Drive's advance and changed flag feed the
 * chips, button, sound and haptics of the same frame. When the path is done or the player
 * finishes, End starts EndRoutine, whose last act sets isCompleted.
 */
#include "woodcarve/WoodCarveCutStep.h"

#include <cmath>

#include "board/RouterPath.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "level/CameraPivot.h"
#include "level/ChipParticles.h"
#include "level/ToolMotion.h"
#include "woodcarve/LatheButton.h"
#include "woodcarve/LatheMachine.h"
#include "woodcarve/WoodCarveCutUIView.h"

namespace ws {

namespace {

constexpr Vector3 kButtonIn{0, 0, -22};
constexpr Vector3 kButtonOut{0, 0, -50};

// Sums the segments from index `from` on. Testing i + 1 rather than size() - 1 keeps an empty list
// from wrapping round, so it gives 0.
float Length(const std::vector<Vector2>& points, size_t from) {
  float sum = 0;
  for (size_t i = from; i + 1 < points.size(); ++i) sum += glm::length(points[i + 1] - points[i]);
  return sum;
}

}  // namespace

void WoodCarveCutStep::Initialize() {
  if (!contact) {
    log::error("WoodCarveCutStep: no board contact; the cut cannot run");
    return;
  }
  contact->feedback = ToolContactFeedback::kWoodCarve;
  contact->Initialize();
  Handle<WoodCarveCutStep> self(this);
  // The router's slides follow the tool wherever it is put.
  contact->OnCutterMoved = [self](Vector2 pos) {
    if (self && self->latheMachine && self->contact)
      self->latheMachine->SetLathePosition(self->contact->ClipToWorldSpace(pos, 0));
  };
  if (latheMachine) latheMachine->Initiate();
  if (cutView) {
    // Direct bindings to the step; WoodCarveLevelHandler::Initiate replaces both after the steps
    // are initialized, to put its gates in between.
    cutView->OnFinish = [self] {
      if (self) self->OnFinish();
    };
    cutView->OnReset = [self] {
      if (self) self->OnReset();
    };
  }
}

void WoodCarveCutStep::StartLevel() {
  isCompleted = false;
  if (!contact || !contact->wood) return;
  Transform& board = contact->wood->transform();
  board.localPosition = kBoardPosition;
  board.SetLocalEulerAngles(kBoardEuler);
  if (cameraPivot) {
    cameraPivot->transform().localPosition = kCameraRigPosition;
    cameraPivot->SetAngles(0, 0);
  }
  if (contactSfx) contactSfx->sceneObject().SetActive(true);
  if (peerVfx) peerVfx->sceneObject().SetActive(true);
  // Cleared first, so a level without a property cannot keep the outline of the one before.
  shapePoints.clear();
  if (levelProperty) {
    const float s = levelProperty->TargetScale();
    // The level's centre is measured from the middle of the board, hence the half size: on a 30 by
    // 30 board, scale 2 and centre (1, 0) give (17, 15).
    contact->wood->CalculateCenterBlockIndex(Vector2(contact->wood->width, contact->wood->height) * 0.5f +
                                             s * levelProperty->center);
    shapePoints = RouterPath::ShapePoints(levelProperty->points, s);
  } else {
    log::error("WoodCarveCutStep: the level started without a board level; the router has no way round");
  }
  if (latheMachine) latheMachine->SetLathePosition(latheHiddenPos);
  contact->ResetWoodShape();
}

void WoodCarveCutStep::Begin() {
  isCompleted = false;
  ending_ = false;
  isTouching = false;
  firstTouchValid = false;
  if (!contact || !contact->wood) return;
  if (cameraPivot) cameraPivot->RotatePitch(kCutPitch, 1, Ease::InOutSine);
  sceneObject().SetActive(true);
  if (cutView) {
    cutView->Show();
    cutView->SetFinishButtonEnabled(false);
  }
  // Must come before StartNewPath, which takes the cutter's current position as the start of the
  // approach.
  contact->SetCutterPos(contact->WorldToClipSpace(latheHiddenPos));
  touchEnabled = true;

  pathStack.clear();
  std::vector<Vector2> path = RouterPath::Build(shapePoints, contact->wood->width);
  if (path.size() < 2) {
    // A level the loader let through cannot lack a way round; if one does, the step is skipped, not stuck.
    log::error("WoodCarveCutStep: the entry line never meets the outline; the cut ends without a path");
    pathStackFull.clear();
    End();
    return;
  }
  pathStack.emplace_back(std::move(path));
  // Copied before StartNewPath pops the stack, since OnReset refills it from here.
  pathStackFull = pathStack;
  StartNewPath();
  if (latheButton) latheButton->SetActive(false, false);
  SetLatheButtonVisible(true, kButtonSeconds);
}

// Touch stays off for the whole approach: 0.35 s of delay and 1 s of glide, so the finger can
// drive after 1.35 s. The tween works on approachPosition_ and passes each value on to the
// contact.
void WoodCarveCutStep::StartNewPath() {
  touchEnabled = false;
  if (pathStack.empty() || !contact) return;
  currentPath = std::move(pathStack.back());
  pathStack.pop_back();
  currentPath.SetAsStartPoint();
  approachPosition_ = contact->CutterPos();
  approach_.Kill();
  Handle<WoodCarveCutStep> self(this);
  approach_ = Tween::To<Vector2>(
                  [self] { return self ? self->approachPosition_ : Vector2(0); },
                  [self](Vector2 p) {
                    if (!self) return;
                    self->approachPosition_ = p;
                    if (self->contact) self->contact->SetCutterPos(p);
                  },
                  currentPath.points.front() + contact->offset, kApproachSeconds)
                  .SetDelay(kApproachDelay)
                  .SetEase(Ease::InOutSine)
                  .OnComplete([self] {
                    if (self) self->touchEnabled = true;
                  });
}

// Moves one frame along the path and cuts the capsule between the old and new positions. At 5
// units a second, a 0.02 s frame advances 0.1 units. `advance` and `changed` go back to OnUpdate
// for the effects.
void WoodCarveCutStep::Drive(float dt, float& advance, bool& changed) {
  const Vector2 offset = contact->offset;
  const Vector2 from = currentPath.currentPosition + offset;
  advance = dt * latheMoveSpeed;
  currentPath.Move(advance);
  const Vector2 to = currentPath.currentPosition + offset;
  contact->SetCutterPos(to);
  changed = contact->Clip(from, to);
  if (peerVfx) {
    Transform& chips = peerVfx->transform();
    const float h = contact->feedback.chipsHeight;
    chips.SetPosition(contact->ClipToWorldSpace(to, h));
    // Points from the new position back to the old, so the chips turn to face the way the router
    // came.
    const Vector3 back = contact->ClipToWorldSpace(from, h) - contact->ClipToWorldSpace(to, h);
    // Without travel there is no direction, and normalizing a zero vector would give NaN.
    if (glm::length(back) > 1e-6f) {
      const Quaternion look = glm::quatLookAtLH(glm::normalize(back), Vector3(0, 1, 0));
      // The share of the turn is capped at 1 so a long frame cannot swing past the target: rate 10
      // over 0.2 s would otherwise give 2.
      chips.SetRotation(glm::slerp(chips.rotation(), look, std::min(1.0f, contact->feedback.chipsTurnRate * dt)));
    }
  }
  // Tested after the clip, so the last stretch is cut before the step ends.
  if (currentPath.isCompleted) {
    if (pathStack.empty())
      End();
    else
      StartNewPath();
  }
}

void WoodCarveCutStep::OnUpdate(float dt) {
  if (!contact) return;
  float advance = 0;
  bool changed = false;
  // Whether the touch in progress began off the interface is settled the frame
  // it begins, even while the router cannot move yet, so a finger put down on
  // the reset button never drives it however long it is held.
  const Touch* touch = ToolMotion::FirstTouch();
  if (!touch)
    firstTouchValid = false;
  else if (touch->phase == TouchPhase::Began)
    firstTouchValid = !ToolMotion::OverInterface(*touch);
  if (touchEnabled && touch && firstTouchValid) Drive(dt, advance, changed);

  if (peerVfx) {
    const int chips = contact->ChipsToEmit(advance);
    if (chips > 0) peerVfx->Burst(chips);
  }
  const bool driven = advance > 0;
  // Skipped only while driving goes on from the frame before: the first driven frame presses the
  // button, and each undriven frame releases it.
  if (!(driven && isTouching)) {
    isTouching = driven;
    if (latheButton) latheButton->SetActive(driven, true);
  }
  // The router's buzz runs while it is driven.
  if (contactSfx && driven != contactSfx->isPlaying()) {
    if (driven)
      contactSfx->Play();
    else
      contactSfx->Pause();
  }
  contact->UpdateHaptics(dt, changed);
}

// Both the end of the path and the finish control come here; ending_ keeps a second call from
// starting another EndRoutine. Begin clears it.
void WoodCarveCutStep::End() {
  if (ending_) return;
  ending_ = true;
  if (contact) contact->CancelHaptics();
  StartCoroutine(EndRoutine());
}

// Takes 3 s in all: the screen hides at once, at 1.5 s the effects stop and the button and router
// leave, and at 3 s the pieces lift. isCompleted comes last, so the step is not reported done
// while things still move.
Routine WoodCarveCutStep::EndRoutine() {
  touchEnabled = false;
  if (cutView) cutView->Hide();
  co_await WaitSeconds{1.5f};
  if (contactSfx) contactSfx->sceneObject().SetActive(false);
  if (peerVfx) peerVfx->sceneObject().SetActive(false);
  SetLatheButtonVisible(false, kButtonSeconds);
  if (contact) {
    const Vector3 from = contact->ClipToWorldSpace(contact->CutterPos(), 0);
    // Only z changes, so the router slides straight off the board from wherever it stopped.
    const Vector3 to(from.x, from.y, latheHiddenPos.z);
    Handle<WoodCarveCutStep> self(this);
    routerAway_.Kill();
    routerAway_ = Tween::To<Vector3>(
        [from] { return from; },
        [self](Vector3 p) {
          if (self && self->contact) self->contact->SetClipPosFromWorld(p);
        },
        to, 1.5f);
  }
  // As long as the router's slide, so the pieces lift once it is out of the way.
  co_await WaitSeconds{1.5f};
  if (contact) contact->LiftDetachedPieces();
  isCompleted = true;
}

// The button first jumps to the opposite end, so the full slide plays whatever its position was.
// It is activated even for leaving, to be seen on its way out, and deactivated when that slide
// completes.
void WoodCarveCutStep::SetLatheButtonVisible(bool flag, float duration) {
  if (!latheButton) return;
  SceneObject& button = latheButton->sceneObject();
  button.SetActive(true);
  button.transform().localPosition = flag ? kButtonOut : kButtonIn;
  // Stops a slide still running, so two tweens do not pull the button different ways.
  buttonMove_.Kill();
  Handle<SceneObject> object(&button);
  buttonMove_ = Tween::To<Vector3>(
      [object] { return object ? object->transform().localPosition : Vector3(0); },
      [object](Vector3 p) {
        if (object) object->transform().localPosition = p;
      },
      flag ? kButtonIn : kButtonOut, duration);
  if (!flag)
    buttonMove_.OnComplete([object] {
      if (object) object->SetActive(false);
    });
}

void WoodCarveCutStep::OnReset() {
  // Once ending (a reset whose advert outlasted the router's last stretch), the
  // board stays as cut: its pieces are about to lift off it.
  if (!contact || pathStackFull.empty() || ending_) return;
  // Copied, not moved, so the full set serves later resets too. Unlike StartNewPath there is no
  // approach: the cutter jumps to the start and touchEnabled stays as it is.
  pathStack = pathStackFull;
  currentPath = std::move(pathStack.back());
  pathStack.pop_back();
  currentPath.SetAsStartPoint();
  contact->SetCutterPos(currentPath.points.front() + contact->offset);
  contact->ResetWoodShape();
}

// The new router is checked for its LatheMachine before the old one is touched; if it has none, it
// is destroyed and the old one stays in use.
void WoodCarveCutStep::SpawnLathe(const Template& latheTemplate) {
  if (!latheTemplate) return;
  SceneObject& made = latheTemplate(scene(), &transform());
  auto* machine = made.GetComponent<LatheMachine>();
  if (!machine) {
    log::error("WoodCarveCutStep: the router template '{}' has no slides; the router stays as it was", made.name);
    scene().Destroy(made);
    return;
  }
  machine->Initiate();
  if (LatheMachine* old = latheMachine.Get()) {
    made.transform().localPosition = old->transform().localPosition;
    // Copies the slides one by one, so the new router stands at the same point of the board; a
    // slide missing on either side is skipped.
    const auto copy = [](const Handle<SceneObject>& from, const Handle<SceneObject>& to) {
      if (from && to) to->transform().localPosition = from->transform().localPosition;
    };
    copy(old->translatorX, machine->translatorX);
    copy(old->translatorY, machine->translatorY);
    copy(old->translatorZ, machine->translatorZ);
    scene().Destroy(old->sceneObject());
  }
  // OnCutterMoved looks this handle up at each call, so it needs no new binding.
  latheMachine = machine;
}

float WoodCarveCutStep::PathLength() const { return Length(currentPath.points, 0); }

// Adds the rest of the current stretch to the stretches from nextIndex on. For points (0, 0), (0,
// 4), (3, 4), with nextIndex 1 and 1 unit remaining, that is 1 + 3 = 4. Paths still on the stack
// are not counted.
float WoodCarveCutStep::RemainingPathLength() const {
  if (currentPath.isCompleted || currentPath.points.size() < 2) return 0;
  return currentPath.remainingLength + Length(currentPath.points, static_cast<size_t>(currentPath.nextIndex));
}

void WoodCarveCutStep::OnDestroy() {
  approach_.Kill();
  buttonMove_.Kill();
  routerAway_.Kill();
}

}  // namespace ws
