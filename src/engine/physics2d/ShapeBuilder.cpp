#include "engine/physics2d/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/ConvexDecomposition.h"

namespace ws {
namespace {
// Box2D welds points closer than half a slop and rejects edges shorter than one.
constexpr float kWeld = b2_linearSlop * 1.01f;
}

ShapeBuilder::ShapeBuilder(b2Body& body, const Affine2& toBody, const b2FixtureDef& def, uintptr_t tag,
                           std::vector<b2Fixture*>& out, std::vector<b2Vec2>& scratch)
    : body_(body), toBody_(toBody), def_(def), tag_(tag), out_(out), scratch_(scratch) {}

b2Fixture* ShapeBuilder::Create(const b2Shape& shape, uintptr_t tag) {
  b2FixtureDef def = def_;
  def.shape = &shape;
  def.userData.pointer = tag;
  b2Fixture* f = body_.CreateFixture(&def);
  out_.push_back(f);
  return f;
}

void ShapeBuilder::AddConvex(std::span<const Vector2> local) {
  scratch_.clear();
  for (Vector2 v : local) {
    const Vector2 p = toBody_.Apply(v);
    const b2Vec2 q(p.x, p.y);
    bool far = true;
    for (const b2Vec2& s : scratch_)
      if (b2DistanceSquared(s, q) < kWeld * kWeld) far = false;
    if (far) scratch_.push_back(q);
  }
  if (scratch_.size() < 3) return;
  // Box2D asserts on pieces it cannot hull; check the area first.
  float area2 = 0;
  for (size_t i = 0; i < scratch_.size(); ++i) {
    const b2Vec2 a = scratch_[i], b = scratch_[(i + 1) % scratch_.size()];
    area2 += a.x * b.y - b.x * a.y;
  }
  if (std::abs(area2) <= 4 * b2_linearSlop * b2_linearSlop) return;
  if (scratch_.size() > b2_maxPolygonVertices) {
    // A convex ring that grew past the limit: split it like any other path.
    std::vector<Vector2> ring(local.begin(), local.end());
    AddPath(ring);
    return;
  }
  b2PolygonShape shape;
  shape.Set(scratch_.data(), static_cast<int32>(scratch_.size()));
  Create(shape, tag_);
}

void ShapeBuilder::AddPath(std::span<const Vector2> local) {
  std::vector<std::vector<Vector2>> pieces;
  physics2d_detail::DecomposeConvex(local, b2_maxPolygonVertices, pieces);
  for (const auto& piece : pieces) AddConvex(piece);
}

void ShapeBuilder::AddCircle(Vector2 localCenter, float localRadius) {
  const float scale = std::max(glm::length(toBody_.linear[0]), glm::length(toBody_.linear[1]));
  const float r = std::abs(localRadius) * scale;
  if (r <= b2_linearSlop * 0.5f) return;
  b2CircleShape shape;
  const Vector2 c = toBody_.Apply(localCenter);
  shape.m_p.Set(c.x, c.y);
  shape.m_radius = r;
  Create(shape, tag_);
}

void ShapeBuilder::AddPolyline(std::span<const Vector2> local, float radius) {
  scratch_.clear();
  for (Vector2 v : local) {
    const Vector2 p = toBody_.Apply(v);
    const b2Vec2 q(p.x, p.y);
    if (scratch_.empty() || b2DistanceSquared(scratch_.back(), q) >= kWeld * kWeld) scratch_.push_back(q);
  }
  if (scratch_.size() < 2) return;
  const bool closed = scratch_.size() >= 4 && b2DistanceSquared(scratch_.front(), scratch_.back()) < kWeld * kWeld;
  if (closed) scratch_.pop_back();

  // A chain collides only on the right of each edge, so a second chain wound
  // the other way makes the line solid from both sides and keeps the smooth
  // sliding over inner vertices that separate edges would lose.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) std::reverse(scratch_.begin(), scratch_.end());
    b2ChainShape chain;
    if (closed) {
      chain.CreateLoop(scratch_.data(), static_cast<int32>(scratch_.size()));
    } else {
      const size_t n = scratch_.size();
      const b2Vec2 prev = scratch_[0] + (scratch_[0] - scratch_[1]);
      const b2Vec2 next = scratch_[n - 1] + (scratch_[n - 1] - scratch_[n - 2]);
      chain.CreateChain(scratch_.data(), static_cast<int32>(n), prev, next);
    }
    if (radius > 0) chain.m_radius = std::max(radius, b2_polygonRadius);
    Create(chain, pass == 0 ? tag_ : (tag_ | kMirrorBit));
  }
}

}  // namespace ws
