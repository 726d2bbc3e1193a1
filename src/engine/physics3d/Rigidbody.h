#pragma once
// A 3D rigid body without gravity: forces and torques accumulate until the
// next physics step, which integrates velocity and spin into the Transform.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics3d/ForceMode.h"

namespace ws {

class Physics3DWorld;

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  // Kilograms (> 0).
  float mass = 1;
  // Damping of velocity and spin per second.
  float drag = 0;
  float angularDrag = 0.05f;
  // World units per second.
  Vector3 velocity{0};
  // World radians per second (axis times rate).
  Vector3 angularVelocity{0};
  // Principal moments about the local axes.
  Vector3 inertiaTensor{1, 1, 1};
  // Spin is capped at this rate (radians per second).
  float maxAngularVelocity = 7;
  // A kinematic body ignores forces and does not move by itself.
  bool isKinematic = false;

  // World force (or impulse, per mode) through the centre of mass.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // Force in the body's local axes.
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // World torque (newton-metres for Force).
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // Torque about the body's local axes.
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // Advances the body by one step of `dt` seconds (the world calls it).
  void Integrate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics3DWorld;
  Physics3DWorld* world_ = nullptr;
  // Accumulated until the next step: forces (scaled by dt there) and
  // instant changes, both already divided by mass or inertia where asked.
  Vector3 force_{0}, impulse_{0}, accel_{0}, velocityChange_{0};
  Vector3 torque_{0}, angularImpulse_{0}, angularAccel_{0}, angularVelocityChange_{0};
};

}  // namespace ws
