#pragma once
// The woodcarve cut: a router stands over the board and, while the player
// holds a finger down (one that began off the interface), advances at a fixed
// speed along the level's path: straight down onto the outline, once round
// it, back to where it entered. Each frame's travel cuts a capsule from the
// board; what falls outside the outline leaves as pieces, lifted off the
// table when the step ends.
#include <memory>
#include <vector>

#include "board/BoardToolContact.h"
#include "board/LevelProperty.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "geometry/MoveAlongPath.h"
#include "level/StepBase.h"

namespace ws {

class AudioSource;
class CameraPivot;
class ChipParticles;
class LatheButton;
class LatheMachine;
class WoodCarveCutUIView;

class WoodCarveCutStep : public StepBase {
 public:
  // The board level; set by the level handler before StartLevel.
  std::shared_ptr<const LevelProperty> levelProperty;
  // The board, the cutter and the trigger body (Initialize sets it up).
  Handle<BoardToolContact> contact;
  // The outline in centred board units, closed (the last point repeats the first).
  std::vector<Vector2> shapePoints;
  // Board units a second along the path.
  float latheMoveSpeed = 5;
  Handle<LatheMachine> latheMachine;
  Handle<LatheButton> latheButton;
  // Where the router waits off the board (scene).
  Vector3 latheHiddenPos{0, 0, 70};
  MoveAlongPath currentPath;
  // Paths still to travel (the top at the back) and the whole set, for a reset.
  std::vector<MoveAlongPath> pathStack;
  std::vector<MoveAlongPath> pathStackFull;
  Handle<CameraPivot> cameraPivot;
  Handle<WoodCarveCutUIView> cutView;
  // The chips at the router and the cutting sound; their objects are active
  // from level start until the step ends.
  Handle<ChipParticles> peerVfx;
  Handle<AudioSource> contactSfx;
  // The router was driven last frame.
  bool isTouching = false;
  // The touch in progress began off the interface.
  bool firstTouchValid = false;
  // The step takes the finger (not during the approach or after the end).
  bool touchEnabled = false;

  // Board placement at every level start (scene).
  static constexpr Vector3 kBoardPosition{-15, 3.25f, -15};
  static constexpr Vector3 kBoardEuler{90, 0, 0};
  static constexpr Vector3 kCameraRigPosition{0, -5.7f, -5.5f};
  static constexpr float kCutPitch = -15;
  // The approach: its wait and its length.
  static constexpr float kApproachDelay = 0.35f;
  static constexpr float kApproachSeconds = 1;
  static constexpr float kButtonSeconds = 1.5f;

  void Initialize() override;
  void Release() override {}
  void StartLevel() override;
  void ClearLevel() override {}
  void Begin() override;
  void End() override;
  void OnUpdate(float dt) override;

  // The finish control (after its advert).
  void OnFinish() { End(); }
  // The reset control (after its advert): the path from its start, the board as
  // it began; nothing once the step is ending.
  void OnReset();
  // Puts the router of `latheTemplate` in place of the one there, where that one stood.
  void SpawnLathe(const Template& latheTemplate);
  // Brings the router's button in (`flag`) or takes it away over `duration` s.
  void SetLatheButtonVisible(bool flag, float duration);
  // Travels the next path on the stack: the tool glides to its start, then the finger drives it.
  void StartNewPath();

  // Path length left, board units (0 once round).
  float RemainingPathLength() const;
  // The whole path's length, board units.
  float PathLength() const;

  void OnDestroy() override;

 private:
  void Drive(float dt, float& advance, bool& changed);
  Routine EndRoutine();

  Vector2 approachPosition_{0};
  Tween approach_;
  Tween buttonMove_;
  Tween routerAway_;
  bool ending_ = false;
};

}  // namespace ws
