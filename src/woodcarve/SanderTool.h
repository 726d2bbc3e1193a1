#pragma once
// The rotary sander of the clean step: its disc spins up to full speed while
// the step says it sands and runs down to rest when it stops, both at
// maxRotateSpeed a second per second (one second either way).
#include "engine/Component.h"
#include "engine/Handle.h"

namespace ws {

class SanderTool : public Component {
 public:
  // The spinning disc; it turns about its own y axis.
  Handle<SceneObject> rotateTransform;
  bool isRotating = false;
  // Degrees per second.
  float maxRotateSpeed = 3600;
  float rotateSpeed = 0;

  void Update() override;
  // The speed change and turn of one frame of `dt` seconds.
  void Spin(float dt);
};

}  // namespace ws
