#pragma once
// Fits the game camera's field of view to the screen's aspect and scales a 9:16
// backdrop so it covers the view.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class CameraSizeController : public Component {
 public:
  // The game camera; set in the scene.
  Handle<Camera> camera;
  // The backdrop; optional (without one only the field of view is fitted).
  Handle<SceneObject> bgTransform;

  void Awake() override { Fit(); }
  // 53 degrees at aspect 6/13 down to 43 at 0.75 (linear in the aspect, held
  // within 30..60 degrees beyond the phone shapes).
  void Fit();
  // Fits again when the screen's shape has changed.
  void Update() override;
  // The field of view (degrees) for a width / height aspect.
  static float FieldOfViewForAspect(float aspect);

 private:
  float fittedAspect_ = -1;
};

}  // namespace ws
