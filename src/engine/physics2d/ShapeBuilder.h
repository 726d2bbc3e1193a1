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
  // An open or closed polyline, solid from both sides (or with `oneSided` only on the
  // right of each segment): each segment a one-sided edge and its reversed twin, with the
  // neighbouring points as ghosts so that shapes slide over the inner vertices. `built`
  // receives the welded body-space points the edges were made of.
  void AddPolyline(std::span<const Vector2> local, float radius, bool oneSided, std::vector<Vector2>& built);
  // Brings a polyline made by AddPolyline (every fixture in `out`; `built` its points; the
  // same `oneSided`) to `local`, touching only the segments whose points or ghosts changed:
  // their fixtures are reshaped in place while they stay within Box2D's margin around
  // their box, and only those that leave it, or a change in the number of segments,
  // create or destroy any. The body's boxes must be as Box2D last put them into its tree
  // (no new pose since). False, with nothing done, when either polyline is a closed loop.
  bool UpdatePolyline(std::span<const Vector2> local, float radius, bool oneSided, std::vector<Vector2>& built);

  // Low bit of a fixture's user data: the reversed twin of a polyline.
  static constexpr uintptr_t kMirrorBit = 1;

 private:
  b2Fixture* Create(const b2Shape& shape, uintptr_t tag);
  // Welds `local`, in body space, into scratch_; true when it closes on itself.
  bool Weld(std::span<const Vector2> local);
  // Appends the fixtures of one segment of scratch_.
  void AddSegment(size_t segment, bool loop, float radius);
  // Reshapes the segment's fixtures at `slot` of `out` into `segment` of scratch_; false
  // (nothing changed) when it would leave the tree's margin around them.
  bool ReshapeInPlace(size_t slot, size_t segment);
  b2Body& body_;
  Affine2 toBody_;
  b2FixtureDef def_;
  uintptr_t tag_;
  std::vector<b2Fixture*>& out_;
  std::vector<b2Vec2>& scratch_;
  size_t perSegment_ = 2;  // fixtures a polyline segment has: the edge and its twin, or one
};

}  // namespace ws
