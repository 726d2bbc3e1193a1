#pragma once
// The first step of a woodturning level: the log spins, the target is drawn over
// it, and the player cuts with the chosen chisel until pressing done.
#include <memory>
#include <span>
#include <vector>

#include "engine/Camera.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "level/StepBase.h"
#include "progress/ChiselTemplate.h"
#include "woodturning/PatternTemplate.h"

namespace ws {

class AudioSource;
class Chisel;
class ChipParticles;
class EdgeCollider2D;
class Material;
class PatternContructor;
class RectTransform;
class TurningMeshProjectionBuilder;
class WoodShapeController;

class WoodturningCutStep : public StepBase {
 public:
  // Also show the piece's silhouette from above with the target over it.
  bool showTopProjection = false;
  // Spin of the log, degrees per second.
  float rotateSpeed = 4000;
  Handle<Camera> mainCamera;
  Handle<WoodShapeController> woodShapeController;
  // The chip particles, carried by the chisel in use.
  Handle<ChipParticles> particlePeel;
  // The cutting sound, handed to each chisel.
  Handle<AudioSource> turningAudioSource;
  Handle<TurningMeshProjectionBuilder> projectionBuilder;
  std::shared_ptr<Material> materialPatternTop;
  // The level's target; set by the level handler before StartLevel.
  std::shared_ptr<const PatternTemplate> patternConstructorTemplate;
  // The target outline the chisel slows at, tagged "PatternBound".
  Handle<EdgeCollider2D> patternCollider;
  // Where a chisel rests (local to this step's object), raised when the
  // chisel's floor (`chiselFloor`) stands higher.
  Vector3 chiselStartPosition{0, -6.65f, 0};
  // The chisel row: every chisel stays wholly above it.
  Handle<RectTransform> chiselFloor;
  // Chisel buttons, done and reset; optional.
  Handle<SceneObject> objectUI;
  Handle<Chisel> currentChisel;
  Handle<PatternContructor> patternConstructor_Mid;
  Handle<PatternContructor> patternConstructor_Top;
  // The log's transform; valid while the log lives (set by Initialize).
  Transform* woodTransform = nullptr;
  // The spin axis.
  Vector3 right{1, 0, 0};
  Quaternion woodLocalRotation{1, 0, 0, 0};

  void Initialize() override;
  void Release() override {}
  void StartLevel() override;
  void ClearLevel() override {}
  void Begin() override;
  void End() override;
  void OnUpdate(float dt) override;

  // Puts a new chisel from `chiselTemplate` into use; the chisel already in use (same id) stays.
  // It rises from 10 units below its rest to the rest in 0.4 s.
  void SpawnChisel(const ChiselTemplate& chiselTemplate);
  // A fresh log, and the chisel back at its rest.
  void ResetState();
  // The outline collider for `source`: ends copied, their neighbours raised by `radius` in y,
  // every other point moved by `radius` along the outline's left normal.
  static std::vector<Vector2> GetPatternColliderPoints(std::span<const Vector2> source, float radius);

  void OnDestroy() override;

 private:
  void PlaceDrawing();
  // chiselStartPosition, raised to the current chisel's lowest reach.
  Vector3 RestPosition() const;
  Tween spawnTween_;
};

}  // namespace ws
