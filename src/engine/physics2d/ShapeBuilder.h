#pragma once
// Internal to physics2d: turns a collider's local shapes into Box2D fixtures
// on a body, through the collider-to-body transform.
#include <box2d/box2d.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace ws {

// A 2D affine map: p -> linear * p + translation.
struct Affine2 {
  glm::mat2 linear{1.0f};
  Vector2 translation{0};
  Vector2 Apply(Vector2 p) const { return linear * p + translation; }
};

class ShapeBuilder {
 public:
  // Fixtures get `def` (sensor, friction...) and `tag` as user data. `scratch` is the
  // caller's, kept from one build to the next so a rebuild need not allocate.
  ShapeBuilder(b2Body& body, const Affine2& toBody, const b2FixtureDef& def, uintptr_t tag,
               std::vector<b2Fixture*>& out, std::vector<b2Vec2>& scratch);

  // A convex ring; skipped when it has no area once welded.
  void AddConvex(std::span<const Vector2> local);
  // Any simple closed path, split into convex pieces.
  void AddPath(std::span<const Vector2> local);
  void AddCircle(Vector2 localCenter, float localRadius);
  // An open or closed polyline, solid from both sides.
  void AddPolyline(std::span<const Vector2> local, float radius);

  // Low bit of a fixture's user data: the reversed twin of a polyline.
  static constexpr uintptr_t kMirrorBit = 1;

 private:
  b2Fixture* Create(const b2Shape& shape, uintptr_t tag);
  b2Body& body_;
  Affine2 toBody_;
  b2FixtureDef def_;
  uintptr_t tag_;
  std::vector<b2Fixture*>& out_;
  std::vector<b2Vec2>& scratch_;
};

}  // namespace ws
