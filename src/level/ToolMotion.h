#pragma once
// How a finger moves a tool in the plane of the work (the chisel, the sponge,
// the spray can, the router, the laser): touches read through the touch
// gate, a touch that begins over the interface ignored, the finger's travel
// in world units, capped by the tool's speed (travel beyond the cap is
// dropped, not saved up), and the box the tool's origin must stay in. The
// work plane faces the camera at `cameraDepth` unless `workPlane` is set (a
// board lying flat): then touches are cast onto that plane and measured along
// its two axes.
#include <optional>

#include "engine/Camera.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "geometry/FloatRange.h"
#include "geometry/Plane.h"

namespace ws {

class ToolMotion {
 public:
  Handle<Camera> mainCamera;
  // Distance from the camera to the work plane.
  float cameraDepth = 0;
  // A work plane of its own; its axes (unit, at right angles to each other and
  // to the plane's normal) give a point's two coordinates in it.
  std::optional<Plane> workPlane;
  Vector3 workAxisX{1, 0, 0};
  Vector3 workAxisY{0, 0, 1};
  // Where the tool's origin may go (world).
  FloatRange clampPositionX;
  FloatRange clampPositionY;
  // A finger that began off the interface is being followed.
  bool touched = false;
  // World point of the finger at the previous frame.
  Vector2 previousTouchPoint{0};

  // The point on the work plane under a screen point (pixels): world x and y
  // on the plane facing the camera, the coordinates along the work axes on
  // `workPlane` (the screen point itself when there is no camera, or the ray
  // runs along the plane).
  Vector2 TouchWorldPoint(Vector2 screen) const;
  // The first touch while the touch gate is open, or nullptr.
  static const Touch* FirstTouch();
  // That finger lies over the interface (a step may then skip the frame).
  static bool OverInterface(const Touch& touch);
  // This frame's travel of the followed finger, at most `maxTravel` world
  // units long; zero while no finger is followed.
  Vector2 ReadTouch(float maxTravel);
  // `p` held inside the clamps.
  Vector2 Clamp(Vector2 p) const;

  // The share of the way to its target that a smoothed value (a speed, a
  // pitch) covers in `dt` seconds when it closes `ratePerSecond * dt` of the
  // gap each 1/60 s frame: the same path at every frame rate as at 60.
  static float Approach(float ratePerSecond, float dt);
};

}  // namespace ws
