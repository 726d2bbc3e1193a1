#pragma once
// The first step of a woodlaser level. A laser head hangs over a rounded board and
// a glowing guide line, drawn at 20 units a second, shows the target outline a
// little outside the shape. The laser follows the finger's motion, not its place,
// cutting a capsule out of the board on its way; near the guide line it snaps onto
// it when a ray finds the board's outline that way. Cut-off material lifts away at
// once. After 10 units of cutting that changed the board the finish button shows.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "geometry/Plane.h"
#include "level/StepBase.h"

namespace ws {

class BoardToolContact;
class Camera;
class CameraPivot;
class EdgeCollider2D;
class LaserController;
class LevelProperty;
class Material;
class Mesh;
class MeshRenderer;
class ToolParticles;
class WoodLaserCutUIView;

class WoodLaserCutStep : public StepBase {
 public:
  // Guide line: how far outside the outline it runs, its width, and how fast it draws itself.
  static constexpr float kGuideBias = 0.15f;
  static constexpr float kGuideWidth = 0.35f;
  static constexpr float kGuideDrawSpeed = 20;
  // The laser's speed window, board units per second: slower finger motion is held
  // back until it adds up; faster is cut down to the top speed.
  static constexpr float kMinSpeed = 4;
  static constexpr float kMaxSpeed = 12;
  // Snapping: how near the guide line, and how far past it a ray may find the outline.
  static constexpr float kSnapDistance = 0.2f;
  static constexpr float kSnapRayExtra = 0.35f;
  // Effective cutting that shows the finish button.
  static constexpr float kFinishDistance = 10;
  // How much longer the beam is while it touches no material.
  static constexpr float kBeamIntoCut = 3.054001f;
  // The beam leans back from upright by this many degrees.
  static constexpr float kBeamTilt = 20;
  // Height of the board's face, where the beam draws its spot; the finger moves the spot.
  static constexpr float kFaceHeight = 3.25f;

  // Scene references.
  Handle<BoardToolContact> contact;
  Handle<Camera> gameCamera;
  Handle<MeshRenderer> lineMeshRenderer;
  Handle<CameraPivot> cameraPivot;
  Handle<WoodLaserCutUIView> cutView;
  Handle<ToolParticles> peerVfx;
  Handle<SceneObject> contactSfx;
  std::shared_ptr<Material> lineMaterial;
  // Set by the level handler before StartLevel.
  std::shared_ptr<const LevelProperty> levelProperty;

  // Made at level start.
  std::shared_ptr<Mesh> lineMesh;
  float lineMeshTotalLength = 0;
  // The target outline in centred board units, closed, and the guide line around it.
  std::vector<Vector2> shapePoints;
  std::vector<Vector2> guidePoints;
  Handle<EdgeCollider2D> edgeCollider2D;

  Vector2 previousTouchPosition{0};
  Vector2 currentTouchPosition{0};
  Handle<LaserController> laser;
  bool isTouchCutter = false;
  bool touchEnabled = false;
  int woodLayerMask = 0;
  float laserLength = 20;
  float snapModeMoveDistance = 0;
  Vector3 laserStartPosition{0, 0, -17};
  Vector3 laserHiddenPosition{45, 0, -17};
  Plane raycastPlane{.normal = {0, 1, 0}, .distance = 0};
  // This frame's stroke changed the board (haptics).
  bool cutThisFrame = false;

  void Initialize() override;
  void Release() override {}
  void StartLevel() override;
  void ClearLevel() override {}
  void Begin() override;
  void End() override;
  void OnUpdate(float dt) override;
  // The guide line's collider object goes with the step.
  void OnDestroy() override;

  // Replaces the laser head by an instance of `laserTemplate`, unless it is that one already.
  void SpawnLaser(const Template& laserTemplate, const std::string& id);
  // The laser flies in from its hidden place, then cutting may start.
  void ShowLaser();
  // Every point of the loop `points` (its last `pointsLoop` points repeating the first
  // ones) moved `bias` to the left of its way; outward for a clockwise outline.
  static std::vector<Vector2> CalculateExternalLine(const std::vector<Vector2>& points, float bias, int pointsLoop);
  // Beam length from how far back the cutter stands.
  void UpdateLaserLength();
  // Puts the head above and behind the scene point `pos`, the beam reaching down to it.
  void SetLaserTargetPosition(const Vector3& pos);
  // The point of the guide line nearest to `pos` (clip space).
  Vector2 ClosestPositionToShape(Vector2 pos) const;
  // The tool to `pos` (clip space), with the laser and the chips following.
  void SetCutterPos(Vector2 pos);
  Vector3 ClipToWorldSpace(Vector2 pos) const;
  // The finish button (after its advert): the step ends.
  void OnFinish();
  // The reset button (after its advert): the board as it was, the laser at its start,
  // the cut distance from 0. The finish button keeps its state.
  void OnReset();
  // The laser head is leaving or gone.
  bool IsEnding() const { return ending_; }

 private:
  void OnCutterMoved(Vector2 pos);
  Routine BeginRoutine();
  Routine ShowLaserRoutine();
  Routine SwipeHintRoutine();
  Routine EndRoutine();
  Routine Move(Vector3 from, Vector3 to, float seconds, bool moveBoard);

  Handle<SceneObject> colliderObject_;
  bool ending_ = false;
  // The finger is followed from a first sighting (its Began, or the first frame
  // touches count again); one that began on the buttons is left to them.
  bool tracking_ = false;
  bool touchOverUi_ = false;
};

}  // namespace ws
