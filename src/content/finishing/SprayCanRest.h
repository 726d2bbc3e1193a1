#pragma once
// Keeps the spray can's two rest poses in sight: they stand just above the
// step's controls near either side of the screen, at the depth they were
// built at, so the resting can shows whole, never behind the colour bar or
// the banner, whatever the window's shape.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class Camera;
class RectTransform;
class SceneObject;

class SprayCanRest : public Component {
 public:
  Handle<Camera> camera;
  Handle<SceneObject> left;
  Handle<SceneObject> right;
  // The controls the can stands above (those under its place).
  std::vector<Handle<RectTransform>> controls;
  // The can's middle, as a share of the screen's width from its side.
  float sideShare = 0.14f;
  // The can's foot in the rest object's own space (it hangs below its nozzle).
  Vector3 foot{0, -1.62f, -0.22f};
  // Pixels of air between the controls and the can's foot.
  float gapPixels = 16;

  void Start() override;
  void LateUpdate() override;

 private:
  void Place(SceneObject& rest, float screenX) const;
  float depth_ = 0;  // the world z the rests were built at
  bool ready_ = false;
};

}  // namespace ws
