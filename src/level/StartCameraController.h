#pragma once
// The menu camera: sways about y, and sits farther back on taller screens.
#include "engine/Component.h"
#include "engine/Math.h"

namespace ws {

class StartCameraController : public Component {
 public:
  // Degrees of sway either side.
  float rotateMagnitude = 1;
  // Radians of the sway's phase per second.
  float rotateFrequency = 1;

  void Start() override;
  void Update() override;

  // Local z of the camera child for a width / height aspect: -1.15 at 0.75, -1.5 at 3/7 and taller.
  static float CameraDepthForAspect(float aspect);
  // How tall a width / height aspect is: 0 at 0.75 and wider, 1 at 3/7 and taller, linear between.
  static float TallShare(float aspect);

 private:
  Vector3 currentEulerAngles{0};
  float time = 0;
  float startPitch = 0;  // the base y angle the sway swings about
};

}  // namespace ws
