#pragma once
// A 2D physics body. Colliders on its object and below it move with it.
// Dynamic bodies drive their Transform; kinematic and static ones follow it.
#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;

namespace ws {

class Physics2DWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  // Multiplies Physics2D::gravity (dynamic bodies only).
  float gravityScale = 1;
  // Units per second; read back after every physics step.
  Vector2 velocity{0};
  // Degrees per second, counter-clockwise.
  float angularVelocity = 0;
  // False takes the body and its colliders out of the simulation.
  bool simulated = true;
  // Kilograms; the shape decides only the centre and inertia.
  float mass = 1;
  // Linear and angular damping per second.
  float drag = 0;
  float angularDrag = 0.05f;
  bool freezeRotation = false;

  // Moves the body to a world point during the next physics step (contacts
  // see the motion, a dynamic body may be stopped on the way).
  void MovePosition(Vector2 position);
  // Turns the body to `degrees` during the next physics step.
  void MoveRotation(float degrees);
  // A force (newtons, applied over the next step) or an impulse, at the centre.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // World position (x, y) of the body: its Transform's.
  Vector2 position() const;
  // World rotation about z in degrees.
  float rotation() const;
  // Sleeping bodies move again.
  void WakeUp();
  bool IsAwake() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DWorld;
  Physics2DWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  int index_ = -1;  // slot in the world's body list
  // What the body had after the last sync: a change means the game set it.
  Vector2 syncedPosition_{0};
  float syncedAngle_ = 0;  // radians
  Vector2 syncedVelocity_{0};
  float syncedAngularVelocity_ = 0;
  float syncedMass_ = -1;
  bool massDirty_ = true;
  Vector2 force_{0};
  Vector2 impulse_{0};
  bool hasMovePosition_ = false;
  Vector2 movePosition_{0};
  bool hasMoveRotation_ = false;
  float moveRotation_ = 0;  // degrees
};

}  // namespace ws
