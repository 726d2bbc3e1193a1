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

namespace {

struct Segment {
  b2Vec2 v0, v1, v2, v3;  // ghost, the edge, ghost
};

// Segment `i` of the welded points: its ends and their outer neighbours (on an open line the
// ends' ghosts continue the first and last segments straight on).
Segment SegmentOf(std::span<const b2Vec2> w, size_t i, bool loop) {
  const size_t n = w.size();
  if (loop) return {w[(i + n - 1) % n], w[i], w[(i + 1) % n], w[(i + 2) % n]};
  return {i > 0 ? w[i - 1] : w[0] + (w[0] - w[1]), w[i], w[i + 1],
          i + 2 < n ? w[i + 2] : w[n - 1] + (w[n - 1] - w[n - 2])};
}

void Shape(b2EdgeShape& edge, const Segment& s, bool mirror) {
  if (mirror)
    edge.SetOneSided(s.v3, s.v2, s.v1, s.v0);
  else
    edge.SetOneSided(s.v0, s.v1, s.v2, s.v3);
}

bool Same(const b2Vec2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

bool ShapeBuilder::Weld(std::span<const Vector2> local) {
  scratch_.clear();
  for (Vector2 v : local) {
    const Vector2 p = toBody_.Apply(v);
    const b2Vec2 q(p.x, p.y);
    if (scratch_.empty() || b2DistanceSquared(scratch_.back(), q) >= kWeld * kWeld) scratch_.push_back(q);
  }
  const bool loop = scratch_.size() >= 4 && b2DistanceSquared(scratch_.front(), scratch_.back()) < kWeld * kWeld;
  if (loop) scratch_.pop_back();
  return loop;
}

// One-sided edges, each with a twin wound the other way, make the line solid from both
// sides; their ghosts keep the smooth sliding over inner vertices that two-sided edges lose.
// One fixture per edge (not one chain) lets a change replace just the edges it moved.
void ShapeBuilder::AddSegment(size_t segment, bool loop, float radius) {
  const Segment s = SegmentOf(scratch_, segment, loop);
  b2EdgeShape edge;
  if (radius > 0) edge.m_radius = std::max(radius, b2_polygonRadius);
  b2FixtureDef def = def_;
  def.shape = &edge;
  Shape(edge, s, false);
  def.userData.pointer = tag_;
  out_.push_back(body_.CreateFixture(&def));
  if (perSegment_ == 1) return;
  Shape(edge, s, true);
  def.userData.pointer = tag_ | kMirrorBit;
  out_.push_back(body_.CreateFixture(&def));
}

bool ShapeBuilder::ReshapeInPlace(size_t slot, size_t segment) {
  b2Fixture& forward = *out_[slot];
  auto& edge = static_cast<b2EdgeShape&>(*forward.GetShape());
  const Segment s = SegmentOf(scratch_, segment, false);
  b2EdgeShape moved = edge;
  Shape(moved, s, false);
  b2AABB box;
  moved.ComputeAABB(&box, body_.GetTransform(), 0);
  // The fixture's box is still the one it was put into Box2D's tree with (nothing refits a
  // static body's boxes but a new pose, after which the world builds whole), and the tree
  // holds it with a margin: a shape that stays inside needs no word to Box2D at all.
  const b2AABB& built = forward.GetAABB(0);
  constexpr float kInside = 0.9f * b2_aabbExtension;
  if (box.lowerBound.x < built.lowerBound.x - kInside || box.lowerBound.y < built.lowerBound.y - kInside ||
      box.upperBound.x > built.upperBound.x + kInside || box.upperBound.y > built.upperBound.y + kInside)
    return false;
  edge = moved;
  if (perSegment_ == 2) Shape(static_cast<b2EdgeShape&>(*out_[slot + 1]->GetShape()), s, true);
  return true;
}

void ShapeBuilder::AddPolyline(std::span<const Vector2> local, float radius, bool oneSided, std::vector<Vector2>& built) {
  built.clear();
  perSegment_ = oneSided ? 1 : 2;
  const bool loop = Weld(local);
  if (scratch_.size() < 2) return;
  // Edges have no mass: a density would only make every fixture recompute the body's.
  def_.density = 0;
  const size_t segments = loop ? scratch_.size() : scratch_.size() - 1;
  for (size_t i = 0; i < segments; ++i) AddSegment(i, loop, radius);
  for (const b2Vec2& q : scratch_) built.emplace_back(q.x, q.y);
  if (loop) built.push_back(built.front());
}

bool ShapeBuilder::UpdatePolyline(std::span<const Vector2> local, float radius, bool oneSided,
                                  std::vector<Vector2>& built) {
  const size_t w = perSegment_ = oneSided ? 1 : 2;
  const bool loop = Weld(local);
  const size_t n0 = built.size(), n1 = scratch_.size();
  const bool builtLoop = n0 >= 2 && built.front() == built.back();
  if (loop || builtLoop || n0 < 2 || n1 < 2 || out_.size() != w * (n0 - 1)) return false;
  // The points both lines share at the start and at the end.
  size_t p = 0;
  while (p < std::min(n0, n1) && Same(scratch_[p], built[p])) ++p;
  if (p == n0 && n0 == n1) return true;
  size_t s = 0;
  while (p + s < std::min(n0, n1) && Same(scratch_[n1 - 1 - s], built[n0 - 1 - s])) ++s;
  // A segment is unchanged when its two points and both ghosts are.
  const size_t front = p >= 2 ? p - 2 : 0, back = s >= 2 ? s - 2 : 0;
  const size_t old = n0 - 1 - front - back, fresh = n1 - 1 - front - back;
  def_.density = 0;
  // Each new segment takes the nearest unused old fixture (around its own place in the
  // changed run) whose margin holds it; old ones left over go, new ones left over come fresh.
  constexpr size_t kReach = 32;
  for (size_t k = 0; k < fresh; ++k) {
    const size_t at = k * old / fresh;
    size_t taken = old;
    auto tryOld = [&](size_t i) {  // out of range when `at - d` wrapped
      if (taken == old && i < old && out_[w * (front + i)] && ReshapeInPlace(w * (front + i), front + k)) taken = i;
    };
    for (size_t d = 0; d < kReach && taken == old; ++d) {
      tryOld(at + d);
      if (d > 0) tryOld(at - d);
    }
    if (taken == old) {
      AddSegment(front + k, false, radius);
      continue;
    }
    // Appended in the new order; the old slot is emptied (the vector holds room for both).
    const size_t slot = w * (front + taken);
    for (size_t f = 0; f < w; ++f) {
      b2Fixture* moved = out_[slot + f];
      out_[slot + f] = nullptr;
      out_.push_back(moved);
    }
  }
  const auto oldBegin = out_.begin() + static_cast<std::ptrdiff_t>(w * front);
  const auto oldEnd = oldBegin + static_cast<std::ptrdiff_t>(w * old);
  for (auto it = oldEnd; it != oldBegin;)
    if (*--it) body_.DestroyFixture(*it);
  out_.erase(oldBegin, oldEnd);
  // [kept front][kept back][new] -> [kept front][new][kept back]
  std::rotate(out_.begin() + static_cast<std::ptrdiff_t>(w * front),
              out_.begin() + static_cast<std::ptrdiff_t>(w * (front + back)), out_.end());
  built.resize(n1);
  for (size_t i = 0; i < n1; ++i) built[i] = Vector2(scratch_[i].x, scratch_[i].y);
  return true;
}

}  // namespace ws
