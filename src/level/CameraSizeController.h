#pragma once
// Fits the game camera to the screen: its view stops above a bottom banner,
// its field of view follows the view's aspect, and a 9:16 backdrop is scaled
// to cover it.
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
  // 53 degrees at aspect 6/13 down to 43 at 0.75, linear in the aspect; 43
  // for wider screens, at most 60 for narrower ones.
  void Fit();
  // Fits again when the screen's shape has changed.
  void Update() override;
  // The screen's part the camera draws in: all of it but what an overlay
  // reserves at the bottom (SafeArea::reservedBottomPixels).
  static Rect ViewRect();
  // The field of view (degrees) for a width / height aspect.
  static float FieldOfViewForAspect(float aspect);

 private:
  float fittedAspect_ = -1;
};

}  // namespace ws
