#pragma once
// The machinery a board cut step shares with the other: the tool's trigger body,
// the way between the board's own 2D space (clip space: board units, the origin at
// the grid's lower-left corner) and the scene, the stroke that cuts the board and
// every piece cut off it, the pieces' lift away along two curves, and the contact
// feedback of the step's row of ToolContactFeedback. The 2D physics works in clip
// space: the board's collider object sits at the physics origin, unturned, and the
// trigger body is placed in clip space too.
#include <cstdint>
#include <vector>

#include "board/DestructibleTerrain.h"
#include "board/ToolContactFeedback.h"
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "geometry/IntPolygon.h"

namespace ws {

class Collider2DTrigger;
class Rigidbody2D;
class SceneObject;
class TerrainCutter;
class WoodBoardDetachedPiece;

class BoardToolContact : public Component {
 public:
  // Scene references, set before Initialize: the board (detachable, with a piece
  // template), and the cutter whose object is the tool's visual anchor.
  Handle<DestructibleTerrain> wood;
  Handle<TerrainCutter> cutter;
  // The step's row of the feedback table.
  ToolContactFeedback feedback = ToolContactFeedback::kWoodCarve;
  // Share of the travel (horizontal) and of the rise (vertical) over the lift's time, both [0, 1] -> [0, 1].
  AnimationCurve pieceLiftHorizontalCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  AnimationCurve pieceLiftVerticalCurve{{.time = 0, .value = 0, .outTangent = 3}, {.time = 1, .value = 1}};

  // Made by Initialize: the trigger body (a root object on "WoodTrigger") and its contact count.
  Handle<Rigidbody2D> cutterRigidbody2D;
  Handle<Collider2DTrigger> cutterTrigger;
  // Pieces the board let go and that are not lifting away yet: strokes cut them too.
  std::vector<Handle<WoodBoardDetachedPiece>> detachedPieces;
  // The board as Initialize left it, restored by every reset.
  DestructibleTerrain::PolygonData beginPolygonData;
  // The board's centre in clip space.
  Vector2 offset{0};
  // Haptics (RepeatingPattern: whether the buzz runs; both: seconds to the next change).
  float vibrateResetTime = 0;
  bool isVibrating = false;
  // The step's own tool visuals, after every SetCutterPos (the router's slides, the laser's beam).
  Callback<Vector2> OnCutterMoved;

  // Once per scene, after the references are set: the board's Initialize (clipped
  // to `outline`, clip space, when one is given), its pieces handed here, the
  // trigger body, the snapshot.
  void Initialize(const IntPolygon* outline = nullptr);
  // A scene point in the board's 2D space.
  Vector2 WorldToClipSpace(const Vector3& pos) const;
  // A board point in the scene, its height replaced by `h`.
  Vector3 ClipToWorldSpace(Vector2 pos, float h) const;
  void SetClipPosFromWorld(const Vector3& worldPos) { SetCutterPos(WorldToClipSpace(worldPos)); }
  // Moves the trigger body to `pos` (clip space) and the cutter object over it, then
  // the step's visuals.
  void SetCutterPos(Vector2 pos);
  // The trigger body's position, clip space.
  Vector2 CutterPos() const;
  // Cuts the capsule start -> end (clip space) from the board and from every piece
  // in detachedPieces, those it lets go in this very stroke among them. Whether the
  // board's outline changed.
  bool Clip(Vector2 start, Vector2 end);
  // The board lets `piece` go: it joins detachedPieces (and lifts at once for AtRelease).
  void OnSpawnWoodDetachPiece(WoodBoardDetachedPiece& piece);
  // After kLiftDelay the piece leaves detachedPieces and rises away along the
  // curves; its object is destroyed when the lift ends.
  void LiftDetachedPiece(WoodBoardDetachedPiece& piece);
  void LiftDetachedPieces();
  // The board as Initialize left it; pieces already let go stay as they are.
  void ResetWoodShape();

  // Chips for this frame (BurstPerAdvance): `advance` is the distance asked of the tool.
  int ChipsToEmit(float advance) const;
  // Whether the chips system plays (WhileTouching).
  bool ChipsPlaying() const;
  // Once a frame of cutting: the haptics of the step's row for a stroke that
  // changed the board (`changed`) or not, over `dt` seconds.
  void UpdateHaptics(float dt, bool changed);
  // Stops any buzz at once.
  void CancelHaptics();

  void OnDestroy() override;

 private:
  Routine Lift(Handle<WoodBoardDetachedPiece> piece);

  Handle<SceneObject> triggerObject_;
};

}  // namespace ws
