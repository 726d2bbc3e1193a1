#pragma once
// A camera looking along its transform's forward (+z), x right, y up; screen
// points are pixels from the bottom-left corner.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Screen.h"

namespace ws {

struct Ray {
  Vector3 origin{0};
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float d) const { return origin + direction * d; }
};

class Camera : public Component {
 public:
  bool orthographic = false;
  // Half the visible height in world units (orthographic).
  float orthographicSize = 5;
  // Vertical field of view in degrees (perspective).
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.96f, 0.92f, 0.87f, 1};
  bool clearColor = true;
  // Cameras draw in ascending depth.
  float depth = 0;
  // Bit per layer drawn.
  unsigned cullingMask = 0xFFFFFFFFu;
  // Normalised viewport rectangle on the screen.
  Rect rect{0, 0, 1, 1};

  // The camera tagged "MainCamera", or the first enabled one.
  static Camera* main();

  float aspect() const;
  Rect pixelRect() const;
  Matrix4x4 projectionMatrix() const;
  // World to view space; view space looks down -z as GL expects.
  Matrix4x4 worldToCameraMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // `screen.z` is the distance from the camera along its forward.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Ray ScreenPointToRay(const Vector2& screen) const;
  // The point of the world plane z = `worldZ` under a screen pixel; false when
  // the view runs along the plane or the plane lies behind the camera.
  bool ScreenPointOnPlaneZ(const Vector2& screen, float worldZ, Vector3& out) const;
};

}  // namespace ws
