#pragma once
// The lathe's cutting tool. It follows the finger's movement (not its position)
// in the plane of the lathe, slowed hard while in the wood and further at the
// target outline, and every time it has moved far enough removes the area its
// blades swept since the last cut from the log's profile. Wood contact drives
// the chips, the cutting sound (pitch and pan follow the motion) and short pulses.
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "geometry/FloatRange.h"
#include "geometry/IntPolygon.h"
#include "geometry/PolygonClipper.h"
#include "woodturning/ChiselClipPolygon.h"

namespace ws {

class AudioSource;
class ChipParticles;
class Collider2D;
class PolygonCollider2D;
class Rigidbody2D;
class WoodShapeController;

class Chisel : public Component {
 public:
  // Tags of the colliders a chisel reacts to.
  static constexpr const char* kWoodTag = "WoodBound";
  static constexpr const char* kPatternTag = "PatternBound";

  // Item id of this chisel.
  std::string id;
  // The blade shapes (triggers); each yields one swept polygon.
  std::vector<Handle<PolygonCollider2D>> polygonCollider2DSet;
  // The log being cut; set by the cut step.
  Handle<WoodShapeController> subject;
  // Least movement along x or y (world units) before a cut is made.
  Vector2 minClipRange{0.03f, 0.03f};
  // The polygon removed by the latest cut.
  IntPolygon clipPolygon;
  // Where the chisel's origin may go (world); set by Initiate.
  FloatRange clampPositionX;
  FloatRange clampPositionY;
  // A finger that began off the interface is being followed.
  bool touched = false;
  Handle<Camera> mainCamera;
  // Distance from the camera to the lathe plane.
  float cameraDepth = 0;
  // World point of the finger at the previous frame.
  Vector2 previousTouchPoint{0};
  Handle<Rigidbody2D> rigidbody2D;
  // Seconds left of the contact effect.
  float contactEffectTime = 0;
  bool isEffectActive = false;
  // Speed limit in world units per second, and where it is heading.
  float currentSpeed = 1;
  float targetSpeed = 1;
  // Rate of the last speed change (per second).
  float speedLerpParam = 40;
  // Seconds spent touching the target outline.
  float overCutTime = 0;
  Handle<ChipParticles> particlePeel;
  Handle<AudioSource> audioSource;
  float currentPitch = 0;
  float targetPitch = 0;
  // 0..1: how much the last movement pointed up into the wood.
  float contactWoodFriction = 0;
  std::vector<ChiselClipPolygon> chiselClipPolygons;
  // Movement gathered this frame (world units).
  Vector2 move{0};
  // The chisel moved this frame (allows one haptic check).
  bool checkCollision = false;
  bool isContactWood = false;
  bool isContactPattern = false;
  // Seconds until the next haptic pulse is allowed.
  float vibrateResetTime = 0;
  // Chisel position at the last cut.
  Vector2 previousPosition{0};
  // Cuts made since Initiate (diagnostics and the built-in turner).
  int cutCount = 0;

  // Process-wide tuning.
  static inline float maxSpeedMultiplier = 1.0f;
  // The cut step sets it to its turning sound's scene volume.
  static inline float maxSoundVolume = 0.75f;
  static inline float minPitch = 2.5f;
  static inline float maxPitch = 3.0f;

  // Prepares the chisel once the cut step has set subject, mainCamera, particles and sound.
  void Initiate();
  // Puts the chisel at a world position without cutting.
  void Teleport(Vector3 position);
  // The latest swept polygon (what WoodShapeController::Clip removes).
  const IntPolygon& Polygon() const { return clipPolygon; }

  void Update() override;
  // Follows the first touch and cuts; dt in seconds.
  void ExecuteTouch(float dt);

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerStay2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void OnDestroy() override;

 private:
  Vector2 TouchWorldPoint(Vector2 screen) const;
  void BuildSweep(Vector2 from, Vector2 to);
  void StopEffect();

  PolygonClipper clipper_;
  IntPolygons united_;
  // Blade contacts by tag: a chisel of several blades touches while any of them does.
  int woodContacts_ = 0;
  int patternContacts_ = 0;
  unsigned teleports_ = 0;
};

}  // namespace ws
