/*
 * Joins a cutting tool to the board: it places the tool, cuts along its strokes, carries off loose
 * pieces and derives chips and vibration from the contact. Initialize must run first, as it
 * prepares the board and makes the trigger body. SetCutterPos then moves that body, whose overlap
 * count decides whether chips fly, while Clip does the cutting and its result is what
 * UpdateHaptics expects as `changed`. Pieces that come loose during a cut enter detachedPieces
 * through the board's callback and stay there, still cuttable, until Lift takes them out.
 */
#include "board/BoardToolContact.h"

#include <algorithm>
#include <cmath>

#include "board/BoardLayers.h"
#include "board/Collider2DTrigger.h"
#include "board/TerrainCutter.h"
#include "board/WoodBoardDetachedPiece.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "progress/OptionSetting.h"

namespace ws {

void BoardToolContact::Initialize(const IntPolygon* outline) {
  if (!wood || !cutter) {
    log::error("BoardToolContact: Initialize without a board or a cutter; nothing is set up");
    return;
  }
  BoardLayers::Setup();
  if (wood->colliderObject) wood->colliderObject->layer = BoardLayers::kWood;
  wood->Initialize();
  // The outline is cut before the callback below is attached, so offcuts from this shaping don't
  // join detachedPieces.
  if (outline) wood->ExecuteClip(*outline, ClipType::Intersection);
  wood->OnSpawnDetachedPiece = [self = Handle<BoardToolContact>(this)](WoodBoardDetachedPiece& piece) {
    if (self) self->OnSpawnWoodDetachPiece(piece);
  };

  SceneObject& body = scene().CreateObject("CutterTrigger");
  body.layer = BoardLayers::kWoodTrigger;
  // Kinematic, placed by position: the physics finds its overlaps with the board's
  // static edges itself (Box2D makes no contacts between the two kinds).
  auto& rigidbody = body.AddComponent<Rigidbody2D>();
  rigidbody.bodyType = RigidbodyType2D::Kinematic;
  auto& circle = body.AddComponent<CircleCollider2D>();
  // Half the diameter, so the trigger covers the same circle as the cutter. As a trigger it
  // reports overlaps without pushing anything.
  circle.radius = cutter->diameter * 0.5f;
  circle.isTrigger = true;
  cutterRigidbody2D = &rigidbody;
  cutterTrigger = &body.AddComponent<Collider2DTrigger>();
  triggerObject_ = &body;

  // Taken after the outline clip, so ResetWoodShape brings back the shaped board and not the full
  // rectangle.
  beginPolygonData = wood->GetPolygonData();
  offset = Vector2(wood->width, wood->height) * 0.5f;
}

Vector2 BoardToolContact::WorldToClipSpace(const Vector3& pos) const {
  return Vector2(wood->transform().InverseTransformPoint(pos));
}

Vector3 BoardToolContact::ClipToWorldSpace(Vector2 pos, float h) const {
  Vector3 world = wood->transform().TransformPoint(Vector3(pos, 0));
  // The height is replaced after the transform because it is a scene height, not a board
  // coordinate.
  world.y = h;
  return world;
}

void BoardToolContact::SetCutterPos(Vector2 pos) {
  if (triggerObject_) triggerObject_->transform().SetPosition(Vector3(pos, 0));
  if (cutter) cutter->transform().localPosition = ClipToWorldSpace(pos, 0);
  // Called last, so a listener that asks CutterPos already gets the new place.
  OnCutterMoved.Invoke(pos);
}

Vector2 BoardToolContact::CutterPos() const {
  return triggerObject_ ? Vector2(triggerObject_->transform().position()) : Vector2(0);
}

// Needs both wood and cutter, which are used here untested. The cutter's shape has to be built for
// this stroke before either clip reads it.
bool BoardToolContact::Clip(Vector2 start, Vector2 end) {
  cutter->BuildVertices(start, end);
  bool result = false;
  wood->ExecuteClip(*cutter, ClipType::Difference, result);
  // Read once a stroke, after the board may have added to it. A piece destroyed
  // elsewhere (a cleared level) just drops out.
  std::erase_if(detachedPieces, [](const Handle<WoodBoardDetachedPiece>& p) { return !p; });
  for (const Handle<WoodBoardDetachedPiece>& piece : detachedPieces) {
    // A cut that only touches loose pieces doesn't count as a change; the result speaks for the
    // board alone.
    bool ignored = false;
    piece->ExecuteClip(*cutter, ClipType::Difference, ignored);
  }
  return result;
}

void BoardToolContact::OnSpawnWoodDetachPiece(WoodBoardDetachedPiece& piece) {
  detachedPieces.emplace_back(&piece);
  if (feedback.lift == ToolContactFeedback::Lift::AtRelease) LiftDetachedPiece(piece);
}

void BoardToolContact::LiftDetachedPiece(WoodBoardDetachedPiece& piece) { StartCoroutine(Lift(&piece)); }

void BoardToolContact::LiftDetachedPieces() {
  for (const Handle<WoodBoardDetachedPiece>& piece : detachedPieces)
    if (piece) LiftDetachedPiece(*piece);
}

Routine BoardToolContact::Lift(Handle<WoodBoardDetachedPiece> piece) {
  co_await WaitSeconds{ToolContactFeedback::kLiftDelay};
  // This removal stands behind the wait, so LiftDetachedPieces can start lifts while it is still
  // walking the list. Once off the list, the piece is no longer cut by strokes.
  std::erase_if(detachedPieces, [&](const Handle<WoodBoardDetachedPiece>& p) { return !p || p.Get() == piece.Get(); });
  if (!piece) co_return;
  Vector2 direction(-1, 0);
  if (feedback.liftDirection == ToolContactFeedback::LiftDirection::AwayFromOrigin) {
    const Vector3 centre = piece->transform().TransformPoint(piece->center);
    const float length = std::hypot(centre.x, centre.z);
    // A centre at x = 3, z = 4 has length 5 and gives (0.6, 0.8). A piece centred on the origin
    // has no direction and rises straight up.
    direction = length > 0.00001f ? Vector2(centre.x, centre.z) / length : Vector2(0);
  }
  const Vector3 start = piece->transform().localPosition;
  const Vector3 delta(ToolContactFeedback::kLiftTravel * direction.x, ToolContactFeedback::kLiftHeight,
                      ToolContactFeedback::kLiftTravel * direction.y);
  for (float t = 0; t < 1;) {
    co_await NextFrame{};
    // The piece may be destroyed between frames, so the handle is tested after every wait.
    if (!piece) co_return;
    // Capping at 1 makes the last step evaluate the curves exactly at their end, whatever the
    // frame time.
    t = std::min(1.0f, t + Time::deltaTime / ToolContactFeedback::kLiftSeconds);
    // With the default curves the height starts steeply and the travel starts flat, so the piece
    // clears the board before it drifts sideways.
    const float h = pieceLiftHorizontalCurve.Evaluate(t), v = pieceLiftVerticalCurve.Evaluate(t);
    piece->transform().localPosition = start + Vector3(h * delta.x, v * delta.y, h * delta.z);
  }
  scene().Destroy(piece->sceneObject());
}

void BoardToolContact::ResetWoodShape() {
  if (wood) wood->SetPolygonData(beginPolygonData);
}

int BoardToolContact::ChipsToEmit(float advance) const {
  if (feedback.chips != ToolContactFeedback::Chips::BurstPerAdvance || advance <= 0) return 0;
  if (!cutterTrigger || cutterTrigger->triggerCount <= 0) return 0;
  // Rounds down and doesn't carry the rest over: 4 chips per unit over 0.6 units is 2.4, so 2
  // chips.
  return static_cast<int>(feedback.chipsPerUnit * advance);
}

bool BoardToolContact::ChipsPlaying() const { return cutterTrigger && cutterTrigger->triggerCount > 0; }

void BoardToolContact::UpdateHaptics(float dt, bool changed) {
  Haptics* haptics = Haptics::Current();
  const bool vibrate = changed && OptionSetting::vibrateEnabled && haptics;
  // The pattern is started once, and each change to the board only renews its hold time. With a
  // hold of 0.25 s and frames of 0.1 s, the timer goes 0.15, 0.05, -0.05, so the buzz stops in the
  // second frame after the last change.
  if (feedback.haptic == ToolContactFeedback::Haptic::RepeatingPattern) {
    if (vibrate) {
      if (!isVibrating) haptics->VibratePattern(ToolContactFeedback::kVibratePattern, 0);
      isVibrating = true;
      vibrateResetTime = feedback.patternHoldSeconds;
    }
    if (!isVibrating) return;
    vibrateResetTime -= dt;
    if (vibrateResetTime < 0) CancelHaptics();
    return;
  }
  // Here the timer spaces single pulses. It also runs down in frames without a change, so the
  // first cut after a pause is felt at once.
  vibrateResetTime -= dt;
  if (vibrateResetTime <= 0 && vibrate) {
    haptics->Vibrate(OptionSetting::turningNormalVibrationMiliseconds);
    vibrateResetTime = OptionSetting::turningNormalVibrationInterval;
  }
}

void BoardToolContact::CancelHaptics() {
  if (isVibrating && Haptics::Current()) Haptics::Current()->Cancel();
  isVibrating = false;
}

void BoardToolContact::OnDestroy() {
  CancelHaptics();
  // The trigger body is a separate root object and would otherwise outlast this component.
  if (triggerObject_) scene().Destroy(*triggerObject_);
}

}  // namespace ws
