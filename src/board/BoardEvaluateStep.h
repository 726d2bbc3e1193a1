#pragma once
// The last step of both board modes: the finished board's show (it lifts off
// the table, flips once around and swings gently in front of a backdrop that
// fills the view) and then the level-complete screen. Each mode says its depth
// of lift, the figure it reports and what it does before the screen opens.
#include <functional>
#include <memory>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Handle.h"
#include "engine/MaterialPropertyBlock.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "level/StepBase.h"

namespace ws {

class Camera;
class CameraPivot;
class DestructibleTerrain;
class LevelCompletedUIView;
class Mesh;
class MeshFilter;
class Renderer;
class SetRendererOrder;

class BoardEvaluateStep : public StepBase {
 public:
  // Units the board rises, the rig's pitch (degrees) and the eased turns' seconds.
  static constexpr float kLift = 30;
  static constexpr float kRigPitch = 17;
  static constexpr float kRigTurnSeconds = 1;
  // The board's local place on the pivot as the show begins.
  static constexpr Vector3 kTargetStart{0, 1.625f, 0};
  static constexpr float kLiftSeconds = 2;
  static constexpr float kFlipDegrees = -360;
  static constexpr float kSwingDegrees = -8;
  static constexpr float kSwingSeconds = 4;
  static constexpr float kBackdropFadeSeconds = 1;
  // The shown board (the target's larger side) takes at most these shares of
  // the view's width and height once the rig has risen.
  static constexpr float kShownSpan = 27.5f;
  static constexpr float kShownWidthShare = 0.8f, kShownHeightShare = 0.5f;
  // Its top edge stays within this share of the view's upper half.
  static constexpr float kShownTopRoom = 0.9f;
  // The backdrop stands at most this far behind the shown board.
  static constexpr float kBackdropBehindBoard = 16;
  // Star thresholds of the level-complete screen, percent.
  static constexpr float kStars1 = 20, kStars2 = 40, kStars3 = 60;

  // Set in the scene.
  Handle<DestructibleTerrain> wood;
  // Shows the board's face from behind during the flip.
  Handle<MeshFilter> invertedFaceMeshFilter;
  // The pivot that carries the board during the show.
  Handle<SceneObject> target;
  Handle<CameraPivot> cameraPivot;
  // The backdrop; its material's "_Alpha" (and colour alpha) fades in.
  Handle<Renderer> background;
  Handle<Camera> camera;
  // Eases of the lift, the flip and the swing; straight lines unless the scene sets others.
  AnimationCurve liftCurve = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve flipCurve = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve swingCurve = AnimationCurve::Linear(0, 0, 1, 1);
  Handle<LevelCompletedUIView> levelCompleteView;
  float backgroundDistanceToCamera = 92;
  // Lifts the shown renderers above the scene during the show.
  Handle<SetRendererOrder> setRendererOrder;
  // Coins per accuracy percent; the level handler sets maximum reward / 100.
  float rewardMultiplier = 3;

  // Made at Begin, gone at End and ClearLevel.
  std::shared_ptr<Mesh> invertedFaceMesh;
  // The board's object and its parent before the show, remembered at Initialize.
  Handle<SceneObject> woodTransform;
  Handle<SceneObject> woodCurrentParent;

  void Initialize() override;
  void Release() override {}
  void StartLevel() override { isCompleted = false; }
  void ClearLevel() override;
  void Begin() override;
  void End() override;
  void OnUpdate(float) override {}
  // The show's tweens call back into the step; they must not outlive it.
  void OnDestroy() override;

  // The level-complete screen's retry and next actions, and what runs as its coins
  // land (before they are saved).
  void SetActions(std::function<void()> OnRetryLevel, std::function<void()> OnNextLevel,
                  std::function<void()> OnCoinsLanded = {});

  // `face` with every normal negated and every triangle wound the other way.
  static std::shared_ptr<Mesh> InvertedFaceMesh(const Mesh& face);
  // Width and height of the camera's view at `distance`.
  static Vector2 FrustumSize(const Camera& camera, float distance);
  // The backdrop square in front of the camera at BackdropDistance, scaled to fill the view.
  void FitBackdrop();
  // backgroundDistanceToCamera, or less where the board is nearer than that less kBackdropBehindBoard.
  float BackdropDistance() const;
  // The rig's move once the board has turned over: up by the lift, back along
  // the view as far as the shown board needs to fit, and along the view's up
  // as far as its top edge needs to stay in view (kShown...).
  Vector3 RigRise() const;

 protected:
  // "woodlaser" or "woodcarve".
  virtual const char* ModeName() const = 0;
  // How far toward the far side the board moves while it lifts.
  virtual float LiftDepth() const = 0;
  // The figure the screen counts up to.
  virtual float ShownAccuracy() const = 0;
  // First thing at Begin, before the board moves.
  virtual void OnShowBegin() {}
  // Once per show, the first time the board faces away from the camera during the flip.
  virtual void OnFacingAway() {}
  // Between the start of the motions and the screen.
  virtual Routine BeforeScreen() = 0;

 private:
  Routine Show();
  void SetBackdropAlpha(float alpha);
  // Hands the shown renderers "_PaintSpace": the board's rest pose over its pose now.
  void KeepPaintOnBoard();
  void FollowFlip(float angle);
  void StopShow();
  void DestroyInvertedFaceMesh();

  float flipAngle_ = 0;
  float swingAngle_ = 0;
  bool facedAway_ = false;
  Quaternion targetStartRotation_{1, 0, 0, 0};
  Vector3 liftFrom_{0};
  Matrix4x4 boardRest_{1.0f};
  // Scratch for KeepPaintOnBoard, every frame of the show: its buffers are kept.
  MaterialPropertyBlock block_;
  int showRoutine_ = 0;
};

}  // namespace ws
