#pragma once
namespace ws {

// How Rigidbody::AddForce and AddTorque read their amount: a force applied
// over the next physics step (Force: newtons, Acceleration: ignores mass) or
// an instant change (Impulse: newton-seconds, VelocityChange: ignores mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace ws
