/*
 * Ramps the disc's speed towards full or zero and turns it by that speed each frame.
 */
#include "woodcarve/SanderTool.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace ws {

void SanderTool::Update() { Spin(Time::deltaTime); }

void SanderTool::Spin(float dt) {
  const float target = isRotating ? maxRotateSpeed : 0.0f;
  const float change = dt * maxRotateSpeed;
  // Landing on the target within one step keeps the speed from swinging around it.
  if (std::abs(target - rotateSpeed) <= change)
    rotateSpeed = target;
  else
    rotateSpeed += target > rotateSpeed ? change : -change;
  if (rotateTransform && rotateSpeed != 0) rotateTransform->transform().Rotate({0, dt * rotateSpeed, 0});
}

}  // namespace ws
