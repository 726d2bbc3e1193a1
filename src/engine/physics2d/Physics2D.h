#pragma once
// 2D physics: the one header game code includes. Bodies (Rigidbody2D),
// colliders (Edge, Polygon, Box, Circle), triggers with enter/stay/exit,
// collisions with enter/exit, layers with a collision matrix and ray casts.
//
// Notices arrive on every component of the collider's object (and of its
// rigidbody's object) after each physics step, through Component's
// OnTriggerEnter2D/Stay2D/Exit2D and OnCollisionEnter2D/Exit2D. A trigger
// meets any collider whose pair has at least one Rigidbody2D (of any type,
// kinematic against static included); two colliders without bodies never meet.
#include <cstdint>
#include <limits>

#include "engine/LayerMask.h"
#include "engine/Math.h"
#include "engine/ProcessValues.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace ws {

class Physics2D {
 public:
  static constexpr int AllLayers = -1;

  // Units per second squared; read at every step.
  static inline Vector2 gravity{0.0f, -9.81f};
  static inline ProcessValue gravityReset_{gravity};
  // Whether ray casts report trigger colliders.
  static inline bool queriesHitTriggers = true;
  static inline ProcessValue queriesHitTriggersReset_{queriesHitTriggers};
  static constexpr int velocityIterations = 8;
  static constexpr int positionIterations = 3;

  // Closest hit in the active scene along `direction` (need not be unit),
  // within `distance`, on the layers of `layerMask`. A ray starting inside a
  // solid shape does not hit that shape.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              int layerMask = AllLayers);
  // Layers a and b stop (ignore = true) or start meeting each other, for
  // collisions and triggers alike. Project-wide; takes effect at the next step.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // Every layer meets every layer again.
  static void ResetLayerCollisions();
  // Bit n set when `layer` meets layer n.
  static uint32_t GetLayerCollisionMask(int layer);
  // Syncs the active scene's physics with moved Transforms now.
  static void SyncTransforms();
  // Bumped on every matrix change; the worlds refilter when it moves.
  static uint32_t matrixVersion();
};

}  // namespace ws
