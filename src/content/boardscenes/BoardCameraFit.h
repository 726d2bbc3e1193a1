#pragma once
// Keeps a board in view on any window shape: the camera sits on its line of
// sight through the rig's pivot, as far back as the wider of the board's
// width and its depth as seen needs at the field of view the window's shape
// gives (CameraSizeController's).
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class BoardCameraFit : public Component {
 public:
  Handle<Camera> camera;
  // Half the width and half the (foreshortened) depth to keep in view, scene units.
  Vector2 halfExtent{18, 22};
  // Degrees below the horizon the camera looks at the pivot from, before the rig's own pitch.
  float elevation = 75;
  // Nearest and farthest the fit may put it.
  float minDistance = 30;
  float maxDistance = 160;

  void Awake() override { Fit(); }
  void Update() override;
  void Fit();
  // The distance for a width / height aspect.
  float DistanceForAspect(float aspect) const;

 private:
  float fittedAspect_ = -1;
};

}  // namespace ws
