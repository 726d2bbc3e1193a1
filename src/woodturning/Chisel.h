#pragma once
// The lathe's cutting tool. It follows the finger's movement (not its position)
// in the plane of the lathe (ToolMotion), slowed hard while in the wood and
// further at the target outline, and every time it has moved far enough
// removes the area its blades swept since the last cut from the log's
// profile. Wood contact drives the chips, the cutting sound (pitch and pan
// follow the motion) and short pulses (ToolFeedback).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ProcessValues.h"
#include "geometry/IntPolygon.h"
#include "geometry/PolygonClipper.h"
#include "level/ToolFeedback.h"
#include "level/ToolMotion.h"
#include "woodturning/ChiselClipPolygon.h"

namespace ws {

class Collider2D;
class PolygonCollider2D;
class RectTransform;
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
  // The finger-to-chisel motion: touch gate, world travel, clamps.
  ToolMotion motion;
  // The interface the whole chisel stays above, handle and all (the chisel
  // row); followed as it moves (a banner lifts it). Unset: its origin stays a
  // unit above the bottom eighth of the screen.
  Handle<RectTransform> floor;
  // Sound, pitch, pan, pulses and chips while it cuts.
  ToolFeedback feedback;
  Handle<Rigidbody2D> rigidbody2D;
  // Speed limit in world units per second, and where it is heading.
  float currentSpeed = 1;
  float targetSpeed = 1;
  // Rate of the last speed change (per second).
  float speedLerpParam = 40;
  // Seconds spent touching the target outline.
  float overCutTime = 0;
  // 0..1: how much the last movement pointed up into the wood.
  float contactWoodFriction = 0;
  std::vector<ChiselClipPolygon> chiselClipPolygons;
  // Movement gathered this frame (world units).
  Vector2 move{0};
  // The chisel moved this frame (allows one haptic check).
  bool checkCollision = false;
  bool isContactWood = false;
  bool isContactPattern = false;
  // Chisel position at the last cut.
  Vector2 previousPosition{0};
  // Cuts made since Initiate (diagnostics and the built-in turner).
  int cutCount = 0;

  // Process-wide tuning.
  static constexpr float maxSpeedMultiplier = 1.0f;
  // The cut step sets it to its turning sound's scene volume.
  static inline float maxSoundVolume = 0.75f;
  static inline ProcessValue maxSoundVolumeReset_{maxSoundVolume};
  static constexpr float minPitch = 2.5f;
  static constexpr float maxPitch = 3.0f;

  // Prepares the chisel once the cut step has set subject, motion.mainCamera
  // and the feedback's particles and sound.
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
  // Put away (a piece's end), it forgets its contacts and its slow-down.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildSweep(Vector2 from, Vector2 to);
  // The lowest the origin may go: above `floor` (or the bottom eighth), never
  // so low that the tip could not rest clear below the fresh log.
  void UpdateLowestReach();

  PolygonClipper clipper_;
  IntPolygons united_;
  // Blade contacts by tag: a chisel of several blades touches while any of them does.
  // How far the chisel's model reaches below its origin (the handle's butt).
  float reachBelow_ = 0;
  // Highest point of the blades above the origin.
  float bladeTop_ = 0;
  int woodContacts_ = 0;
  int patternContacts_ = 0;
};

}  // namespace ws
