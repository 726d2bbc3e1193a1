#pragma once
// The first step of a woodcarve level: the board lies under a layer of dust
// (a second board, wiped with circle clips) and the player drags a rotary
// sander over it. The board counts as clean once the sander has passed over
// every check point of the grid, whatever dust is left between them; then the
// finish button shows. Reset brings the dust and the check points back.
#include "board/DestructibleTerrain.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ProcessValues.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "level/StepBase.h"
#include "level/ToolFeedback.h"
#include "level/ToolMotion.h"

namespace ws {

class Camera;
class ClipPointCollection;
class SanderTool;
class TerrainCutter;
class WoodCarveCleanUIView;

class WoodCarveCleanStep : public StepBase {
 public:
  Handle<WoodCarveCleanUIView> cleanView;
  // The dust layer; not detachable, no colliders.
  Handle<DestructibleTerrain> surface;
  // Decides clean; made afresh by every reset.
  Handle<ClipPointCollection> sandingPointCollection;
  // The whole dust layer, as Initialize found it.
  DestructibleTerrain::PolygonData beginPolygonData;
  Handle<SanderTool> sanderTool;
  // The sander's rest, in the step's space (Initialize sets it), and where it leaves to.
  Vector3 sanderStartPosition{8, 3.5f, -21};
  Vector3 sanderHidePosition{0};
  // Clean steps started since launch; the first shows the swipe hint.
  static inline int sessionPlayTimeCount = 0;
  static inline ProcessValue sessionPlayTimeCountReset_{sessionPlayTimeCount};
  // The dust cloud (feedback.particles) and the sanding sound (feedback.audioSource).
  ToolFeedback feedback;
  // Circle clips on `surface`.
  Handle<TerrainCutter> terrainCutter;
  // The collection the sander marks (the same as sandingPointCollection).
  Handle<ClipPointCollection> pointCollection;
  // Height the sander works at, in the step's space.
  float planeHeight = 3.5f;
  // From the sander's (x, z) to the dust layer's clip space.
  Vector2 clipOffset{15, 15};
  // The finger on the work plane y = planeHeight (Initialize sets the plane).
  ToolMotion motion;
  bool isSanding = false;
  // A new touch may start sanding (false while a touch that began on the interface lasts).
  bool isFirstTouchValid = true;
  // The sander sits this far (pixels) above the finger.
  Vector2 touchOffset{0};
  Vector3 sanderTargetPosition{0};
  // The dust cloud's and the sound's objects: they follow the sander.
  Handle<SceneObject> cutPfxTransform;
  Handle<SceneObject> cutSfxTransform;

  // Seconds the dust and sound outlast the last wipe; the haptic pulse and its spacing.
  static constexpr float kEffectSeconds = 0.25f;
  static constexpr int64_t kPulseMilliseconds = 20;
  static constexpr float kPulseSeconds = 0.05f;
  // Per-second rates at which the sander closes on the finger, and on its rest.
  static constexpr float kFollowRate = 15;
  static constexpr float kReturnRate = 6;

  void Initialize() override;
  void Release() override {}
  void StartLevel() override;
  void ClearLevel() override {}
  void Begin() override;
  void End() override;
  void OnUpdate(float dt) override;

  // A new sander from `sanderTemplate` (its object must carry a SanderTool) in place of the old.
  void SpawnSander(const Template& sanderTemplate);
  // Slides the sander in to its rest from the side it last left to.
  void ShowSander();
  // The dust whole again, the finish button hidden, fresh check points.
  void ResetState();
  void UpdateTouch(float dt);
  // The point of the work plane under a screen point, in the step's space.
  Vector3 RaycastPlane(Vector2 touchPosition) const;
  Vector2 ToClippingCoordinate(Vector3 p) const { return {p.x + clipOffset.x, p.z + clipOffset.y}; }
  void OnDestroy() override;

 private:
  Routine SwipeHintRoutine();
  Routine HapticRoutine();
  Transform* sander() const;
  // Moves the sander to `to` (the step's space) over the slide's second.
  Tween SlideSander(Vector3 to);
  int hapticRoutine_ = 0;
  bool ending_ = false;
};

}  // namespace ws
