// The scene's 2D physics over Box2D.
//
// Index:
//   [SECTION] Helpers          poses, fixture tags, the contact filter
//   [SECTION] World            step, sync, ray cast
//   [SECTION] Colliders        registration, building, removal
//   [SECTION] Bodies           registration, sync before and after a step
//   [SECTION] Contacts         trigger overlaps, collisions, notices
#include "engine/physics2d/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/ShapeBuilder.h"

namespace ws {

// ---------------------------------------------------------------- [SECTION] Helpers
namespace {

// The part of a Transform a Box2D body can hold. Scale, skew and any offset from the body go into
// the shapes' points instead, by way of Relative.
struct Pose2 {
  Vector2 position{0};
  float angle = 0;  // radians
};

// Columns 0 and 1 of the matrix are the images of the x and y axes and column 3 is the
// translation; their z parts are dropped.
Affine2 WorldAffine(const Transform& t) {
  const Matrix4x4 m = t.localToWorldMatrix();
  Affine2 a;
  a.linear = glm::mat2(Vector2(m[0]), Vector2(m[1]));
  a.translation = Vector2(m[3]);
  return a;
}

// A rigid frame: where the shape's x axis points, without scale.
Pose2 PoseOf(const Affine2& a) { return {a.translation, std::atan2(a.linear[0].y, a.linear[0].x)}; }

// Expresses `world` as seen from `frame`. With the frame at (2,0) turned by 90 degrees, a world
// translation of (2,3) becomes (3,0).
Affine2 Relative(const Pose2& frame, const Affine2& world) {
  const float c = std::cos(frame.angle), s = std::sin(frame.angle);
  const glm::mat2 inv(Vector2(c, -s), Vector2(s, c));  // rotation by -angle
  Affine2 r;
  r.linear = inv * world.linear;
  r.translation = inv * (world.translation - frame.position);
  return r;
}

// The user data holds the collider's address with kMirrorBit as a flag in it, so the bit must be
// masked off before the cast.
Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer & ~ShapeBuilder::kMirrorBit);
}
bool IsMirror(b2Fixture* f) { return (f->GetUserData().pointer & ShapeBuilder::kMirrorBit) != 0; }

b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

// The same key whichever way round the ids come: (7,3) and (3,7) both put 3 in the high half and 7
// in the low half.
uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

// The density of 1 only sets how mass is spread over the shapes, because UpdateMass scales the
// total to the rigidbody's mass. Triggers have density 0 and so add nothing to it.
b2FixtureDef FixtureDef(const Collider2D& c) {
  b2FixtureDef def;
  def.isSensor = c.isTrigger;
  def.friction = c.friction;
  def.restitution = c.bounciness;
  def.density = c.isTrigger ? 0.0f : 1.0f;
  return def;
}

// A layer b out of range counts as 0, which keeps the shift valid; GetLayerCollisionMask treats a
// the same way.
bool LayersMeet(int a, int b) {
  if (b < 0 || b >= 32) b = 0;
  return (Physics2D::GetLayerCollisionMask(a) & (1u << b)) != 0;
}

}  // namespace

// Box2D makes contacts only for solid pairs whose layers meet; trigger
// overlaps are found by the world itself after each step (Box2D would make
// none between a kinematic and a static body).
class Physics2DWorld::Filter : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    if (a->IsSensor() || b->IsSensor()) return false;
    return LayersMeet(LayerOf(*ColliderOf(a)), LayerOf(*ColliderOf(b)));
  }
};

// This is the layer recorded at the last build or sync, so a layer changed on the object takes
// effect only once SyncCollider has seen it.
int Physics2DWorld::LayerOf(const Collider2D& c) { return c.layer_; }

// ---------------------------------------------------------------- [SECTION] World

Physics2DWorld::Physics2DWorld(Scene& scene)
    : scene_(scene), world_(std::make_unique<b2World>(b2Vec2(Physics2D::gravity.x, Physics2D::gravity.y))),
      filter_(std::make_unique<Filter>()), gravity_(Physics2D::gravity), matrixVersion_(Physics2D::matrixVersion()) {
  // Box2D keeps only the pointer, so filter_ has to live as long as world_ uses it.
  world_->SetContactFilter(filter_.get());
}

Physics2DWorld::~Physics2DWorld() {
  // Components normally leave first; cut any that did not, so none touches a dead world.
  for (Collider2D* c : colliders_) {
    // Only pointers are cleared here, since the fixtures and bodies go with the b2World. With
    // world_ null, a collider destroyed later makes no call into this world.
    c->fixtures_.clear();
    c->ownBody_ = nullptr;
    c->rigidbody_ = nullptr;
    c->index_ = -1;
    c->world_ = nullptr;
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->body_ = nullptr;
    rb->index_ = -1;
    rb->world_ = nullptr;
  }
}

int Physics2DWorld::bodyCount() const { return world_->GetBodyCount(); }

void Physics2DWorld::SyncTransforms() {
  if (Physics2D::gravity != gravity_) {
    gravity_ = Physics2D::gravity;
    world_->SetGravity(b2Vec2(gravity_.x, gravity_.y));
  }
  // The new version is stored before the loop, so one matrix change refilters each collider once.
  const bool refilter = Physics2D::matrixVersion() != matrixVersion_;
  matrixVersion_ = Physics2D::matrixVersion();
  for (Rigidbody2D* rb : bodies_) SyncBody(*rb);
  // Index loop: a rebuild never changes the list, but stay safe against it.
  for (size_t i = 0; i < colliders_.size(); ++i) {
    if (refilter) Refilter(*colliders_[i]);
    SyncCollider(*colliders_[i]);
  }
}

// Changes made by the game go into Box2D first, then forces and moves, then the solver runs and
// its results return to the Transforms. Only after that are touching pairs gathered and notices
// sent. With dt at or below zero nothing happens, so queued forces and moves wait for the next
// real step.
void Physics2DWorld::FixedStep(float dt) {
  if (dt <= 0) return;
  SyncTransforms();
  for (Rigidbody2D* rb : bodies_) ApplyInputs(*rb, dt);
  world_->Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);
  for (Rigidbody2D* rb : bodies_) PullBody(*rb);

  current_.clear();
  FindTriggerPairs();
  FindCollisionPairs();
  // One pair can be found several times, by two triggers that see each other or by several
  // contacts. Sorting puts such repeats side by side for the erase below, and Diff and FindPair
  // depend on the same order.
  std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
    return x.key != y.key ? x.key < y.key : x.trigger < y.trigger;
  });
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Pair& x, const Pair& y) { return x.key == y.key && x.trigger == y.trigger; }),
                 current_.end());
  // Afterwards previous_ holds this step's pairs, which Deliver looks up and marks while the
  // notices go out.
  Diff();
  // Notices go out after the solver is done; handlers may change the world.
  for (size_t i = 0; i < events_.size(); ++i) Deliver(events_[i]);
  events_.clear();
}

RaycastHit2D Physics2DWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) const {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is turned away along with zero and negative values.
  if (!(len > 0) || !(distance > 0)) return {};
  const Vector2 dir = direction / len;
  // The default distance is infinite, which would give no usable end point for the ray, so it is
  // capped.
  const float reach = std::min(distance, 1e6f);

  struct Callback : b2RayCastCallback {
    uint32_t mask;
    RaycastHit2D hit;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = ColliderOf(f);
      // Returning -1 tells Box2D to ignore this fixture and carry on with the ray unchanged.
      if (!Participates(*c)) return -1;
      if (f->IsSensor() && !Physics2D::queriesHitTriggers) return -1;
      int layer = LayerOf(*c);
      if (layer < 0 || layer >= 32) layer = 0;
      if ((mask & (1u << layer)) == 0) return -1;
      hit.collider = c;
      hit.point = {point.x, point.y};
      hit.normal = {normal.x, normal.y};
      hit.fraction = fraction;
      return fraction;  // only closer hits from now on
    }
  } cb;
  // AllLayers is -1, which becomes a mask with every bit set.
  cb.mask = static_cast<uint32_t>(layerMask);
  const b2Vec2 p1(origin.x, origin.y);
  const b2Vec2 p2(origin.x + dir.x * reach, origin.y + dir.y * reach);
  world_->RayCast(&cb, p1, p2);
  // The fraction is measured along the capped ray: 0.25 with a reach of 20 is a distance of 5.
  if (cb.hit.collider) cb.hit.distance = cb.hit.fraction * reach;
  return cb.hit;
}

// ---------------------------------------------------------------- [SECTION] Colliders

bool Physics2DWorld::Participates(const Collider2D& c) {
  // A collider can still be registered while it or its object is being destroyed, so both flags
  // are checked as well as the slot.
  return c.index_ >= 0 && !c.IsDestroying() && !c.sceneObject().IsDestroying();
}

// Searches from the collider's own object upwards, so the nearest registered body wins. A body
// counts only while it is in bodies_, which is why AddBody and RemoveBody update that list before
// they rebuild colliders.
Rigidbody2D* Physics2DWorld::FindRigidbody(const Collider2D& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody2D* rb : bodies_)
      if (&rb->sceneObject() == &t->sceneObject()) return rb;
  return nullptr;
}

void Physics2DWorld::AddCollider(Collider2D& c) {
  if (c.index_ >= 0) return;
  // The slot is set before the build, because BuildCollider does nothing for a negative index.
  c.index_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  BuildCollider(c);
}

// Destroying the own body frees its fixtures with it, and ownBody_ becomes null so that a rebuild
// creates a new one. On a rigidbody the fixtures go one by one, which needs that body to be alive
// still.
void Physics2DWorld::DestroyShapes(Collider2D& c) {
  // Box2D finds each fixture it destroys by walking the body's list, newest first: a collider
  // of a thousand edges goes with its own body at once, or else from its newest fixture back.
  if (c.ownBody_ && !c.fixtures_.empty()) {
    world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  } else {
    for (auto f = c.fixtures_.rbegin(); f != c.fixtures_.rend(); ++f) (*f)->GetBody()->DestroyFixture(*f);
  }
  c.fixtures_.clear();
  // rigidbody_ is still the old one here, so a body that loses a collider to another body also
  // gets its mass worked out again.
  if (c.rigidbody_) c.rigidbody_->massDirty_ = true;
}

// Replaces the shapes by ones made from the present fields and pose, and records those values for
// SyncCollider to compare against. The nearest rigidbody is looked up anew each time, so a rebuild
// is also how a collider changes from one body to another or becomes static.
void Physics2DWorld::BuildCollider(Collider2D& c) {
  if (c.index_ < 0) return;
  DestroyShapes(c);
  c.rigidbody_ = FindRigidbody(c);
  const Affine2 world = WorldAffine(c.transform());
  Pose2 frame;
  b2Body* body;
  if (c.rigidbody_) {
    // An own body is still here only if it had no fixtures, since DestroyShapes removes it along
    // with any it has.
    if (c.ownBody_) {
      world_->DestroyBody(c.ownBody_);
      c.ownBody_ = nullptr;
    }
    frame = PoseOf(WorldAffine(c.rigidbody_->transform()));
    body = c.rigidbody_->body_;
    c.rigidbody_->massDirty_ = true;
  } else {
    frame = PoseOf(world);
    if (!c.ownBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position.Set(frame.position.x, frame.position.y);
      def.angle = frame.angle;
      c.ownBody_ = world_->CreateBody(&def);
    } else {
      c.ownBody_->SetTransform(b2Vec2(frame.position.x, frame.position.y), frame.angle);
    }
    body = c.ownBody_;
  }
  // What the rigid frame cannot hold is left in rel. For a static collider scaled by (2,3) that is
  // just the scale, with no translation, whatever its position and rotation; moving it therefore
  // needs no new shapes.
  const Affine2 rel = Relative(frame, world);
  c.builtLinear_[0] = rel.linear[0].x;
  c.builtLinear_[1] = rel.linear[0].y;
  c.builtLinear_[2] = rel.linear[1].x;
  c.builtLinear_[3] = rel.linear[1].y;
  c.builtTranslation_ = rel.translation;
  // Called for its side effect: it records the fields, and without it the next SyncCollider would
  // report them as changed and build a second time.
  c.ShapeFieldsChanged();  // the build below uses the fields as they are now
  c.boxesRefitted_ = false;
  c.builtOffset_ = c.offset;
  c.builtTrigger_ = c.isTrigger;
  c.builtFriction_ = c.friction;
  c.builtBounciness_ = c.bounciness;
  c.layer_ = c.sceneObject().layer;

  Affine2 toBody = rel;
  // The offset is in local units, so it passes through rel too: under a scale of 2 an offset of
  // (1,0) shifts the shape by (2,0).
  toBody.translation = rel.Apply(c.offset);
  ShapeBuilder builder(*body, toBody, FixtureDef(c), reinterpret_cast<uintptr_t>(&c), c.fixtures_, shapeScratch_);
  c.BuildShapes(builder);
}

void Physics2DWorld::UpdateShapes(Collider2D& c) {
  if (c.index_ < 0) return;
  // Only a static collider's own shapes are updated in place; any other change (a move, a
  // field, a body above it) is a whole rebuild, as at the next step.
  if (c.rigidbody_ || !c.ownBody_ || c.fixtures_.empty() || c.boxesRefitted_) {
    BuildCollider(c);
    return;
  }
  // True means the sync has already rebuilt everything from the present fields and points, so
  // nothing is left to update.
  if (SyncCollider(c)) return;
  if (c.boxesRefitted_) {  // it moved just now
    BuildCollider(c);
    return;
  }
  // The pose the present shapes were built with, not today's: within the tolerance they differ.
  Affine2 toBody;
  toBody.linear = glm::mat2(Vector2(c.builtLinear_[0], c.builtLinear_[1]), Vector2(c.builtLinear_[2], c.builtLinear_[3]));
  toBody.translation = c.builtTranslation_;
  toBody.translation = toBody.Apply(c.builtOffset_);
  ShapeBuilder builder(*c.ownBody_, toBody, FixtureDef(c), reinterpret_cast<uintptr_t>(&c), c.fixtures_, shapeScratch_);
  if (!c.UpdateShapes(builder)) BuildCollider(c);
}

void Physics2DWorld::RemoveCollider(Collider2D& c, bool notify) {
  if (c.index_ < 0) return;
  DestroyShapes(c);
  if (c.ownBody_) {
    world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
  // The last collider fills the freed slot: removing slot 1 of 4 moves the one in slot 3 there. If
  // c is itself the last, the second line writes its own index, so setting index_ to -1 has to
  // come afterwards.
  const size_t slot = static_cast<size_t>(c.index_);
  colliders_[slot] = colliders_.back();
  colliders_[slot]->index_ = static_cast<int>(slot);
  colliders_.pop_back();
  c.index_ = -1;

  // Whatever it touched hears it leave now; the pair would otherwise hang on.
  std::vector<Event> exits;
  // Exits are collected first and delivered only once previous_ is complete again, because a
  // handler may remove further colliders and change the list. A pair whose enter was not delivered
  // gets no exit.
  std::erase_if(previous_, [&](const Pair& p) {
    if (p.a != &c && p.b != &c) return false;
    if (notify && p.entered)
      exits.push_back({p.trigger ? Notice::TriggerExit : Notice::CollisionExit, Handle<Collider2D>(p.a),
                       Handle<Collider2D>(p.b)});
    return true;
  });
  for (const Event& e : exits) Deliver(e);
  // Cleared only after the exits, since Notify uses it to reach the body's object and
  // FillCollision to fill in the body and its velocity.
  c.rigidbody_ = nullptr;
}

void Physics2DWorld::Refilter(Collider2D& c) {
  // Box2D keeps an earlier filter decision for existing contacts until told otherwise; this has
  // them checked again at the next step and lets newly allowed pairs form.
  for (b2Fixture* f : c.fixtures_) f->Refilter();
}

// Brings one collider up to date in the cheapest way that works: a refilter for a new layer, a
// rebuild for changed fields or a changed shape relative to the body, or just a new pose for a
// static body. Returns true only when it rebuilt.
bool Physics2DWorld::SyncCollider(Collider2D& c) {
  if (c.sceneObject().layer != c.layer_) {
    c.layer_ = c.sceneObject().layer;
    Refilter(c);
  }
  // ShapeFieldsChanged records the new values as it compares, so it may be called only where a
  // true result leads to a rebuild. It stands first so that no other test can skip it.
  bool rebuild = c.ShapeFieldsChanged() || c.offset != c.builtOffset_ || c.isTrigger != c.builtTrigger_ ||
                 c.friction != c.builtFriction_ || c.bounciness != c.builtBounciness_;
  const Affine2 world = WorldAffine(c.transform());
  const Pose2 frame = c.rigidbody_ ? PoseOf(WorldAffine(c.rigidbody_->transform())) : PoseOf(world);
  if (!rebuild) {
    // Tolerances: a body's own collider re-derives its frame every step and
    // must not be rebuilt for rounding.
    const Affine2 rel = Relative(frame, world);
    const float l[4] = {rel.linear[0].x, rel.linear[0].y, rel.linear[1].x, rel.linear[1].y};
    // Compared with the values of the last build, not of the last step, so a slow drift adds up
    // until it passes the tolerance. A child moved by 0.001 relative to its body is rebuilt, one
    // off by 0.00001 is not.
    for (int i = 0; i < 4; ++i)
      if (std::abs(l[i] - c.builtLinear_[i]) > 1e-5f) rebuild = true;
    const Vector2 d = rel.translation - c.builtTranslation_;
    if (std::abs(d.x) > 1e-4f || std::abs(d.y) > 1e-4f) rebuild = true;
  }
  if (rebuild) {
    BuildCollider(c);
    return true;
  }
  // A static collider that only moved or turned has the same rel as before, so its body takes the
  // new pose and the shapes stay.
  if (c.ownBody_) {
    const b2Vec2 p = c.ownBody_->GetPosition();
    if (p.x != frame.position.x || p.y != frame.position.y || c.ownBody_->GetAngle() != frame.angle) {
      c.ownBody_->SetTransform(b2Vec2(frame.position.x, frame.position.y), frame.angle);
      c.boxesRefitted_ = true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- [SECTION] Bodies

void Physics2DWorld::AddBody(Rigidbody2D& rb) {
  if (rb.body_) return;
  const Pose2 pose = PoseOf(WorldAffine(rb.transform()));
  b2BodyDef def;
  def.type = ToBox2D(rb.bodyType);
  def.position.Set(pose.position.x, pose.position.y);
  def.angle = pose.angle;
  def.linearVelocity.Set(rb.velocity.x, rb.velocity.y);
  def.angularVelocity = rb.angularVelocity * kDeg2Rad;
  def.gravityScale = rb.gravityScale;
  def.linearDamping = rb.drag;
  def.angularDamping = rb.angularDrag;
  def.fixedRotation = rb.freezeRotation;
  def.enabled = rb.simulated;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&rb);
  // The synced values are what the game and Box2D last agreed on. Setting them here keeps SyncBody
  // from taking the starting state for a change made by the game.
  rb.syncedPosition_ = pose.position;
  rb.syncedAngle_ = pose.angle;
  rb.syncedVelocity_ = rb.velocity;
  rb.syncedAngularVelocity_ = rb.angularVelocity;
  rb.massDirty_ = true;
  // Colliders on this object and below now move with the body.
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (FindRigidbody(*colliders_[i]) != colliders_[i]->rigidbody_) BuildCollider(*colliders_[i]);
  // Runs after the colliders have joined, so that their shapes count towards the centre of mass
  // and the inertia.
  UpdateMass(rb);
}

void Physics2DWorld::RemoveBody(Rigidbody2D& rb) {
  if (!rb.body_) return;
  std::vector<Collider2D*> orphans;
  for (Collider2D* c : colliders_)
    if (c->rigidbody_ == &rb) {
      // The fixtures must go before the body does, because DestroyBody would free them and leave
      // the collider's list pointing at nothing.
      DestroyShapes(*c);
      c->rigidbody_ = nullptr;
      orphans.push_back(c);
    }
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  const size_t slot = static_cast<size_t>(rb.index_);
  // The body has to leave the list before the orphans are rebuilt, or FindRigidbody would attach
  // them to it again.
  bodies_[slot] = bodies_.back();
  bodies_[slot]->index_ = static_cast<int>(slot);
  bodies_.pop_back();
  rb.index_ = -1;
  // Colliders that stay become static (or join a body further up); those
  // going away with the object are left for their own removal.
  for (Collider2D* c : orphans)
    if (c->index_ >= 0 && c->isActiveAndEnabled() && !c->sceneObject().IsDestroying()) BuildCollider(*c);
}

// Gives the body exactly rb.mass while keeping the centre and relative inertia that its shapes
// produce at density 1. Static and kinematic bodies have no mass in Box2D and are only marked as
// done.
void Physics2DWorld::UpdateMass(Rigidbody2D& rb) {
  rb.massDirty_ = false;
  rb.syncedMass_ = rb.mass;
  b2Body* b = rb.body_;
  if (b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  // The floor keeps the mass positive; Box2D would turn a mass of zero into 1.
  const float m = std::max(rb.mass, 1e-4f);
  if (md.mass > 0) {
    // Box2D gives and takes inertia about the body's origin, so it is moved to the centre of mass,
    // scaled and moved back. Mass 4, I = 10 and centre (1,0) with a wanted mass of 2 give (10 - 4)
    // * 0.5 = 3, then 3 + 2 = 5.
    const float cc = b2Dot(md.center, md.center);
    const float iCenter = (md.I - md.mass * cc) * (m / md.mass);
    md.I = iCenter + m * cc;
  } else {
    // With no solid shape there is no inertia to scale. The mass sits at the origin, and an
    // inertia of 0 means torque does not turn the body.
    md.center.SetZero();
    md.I = 0;
  }
  md.mass = m;
  b->SetMassData(&md);
}

// Pushes into Box2D only what differs, as several of these setters do more than store a value:
// changing the type, for one, destroys the body's contacts.
void Physics2DWorld::SyncBody(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (b->IsEnabled() != rb.simulated) b->SetEnabled(rb.simulated);
  const b2BodyType type = ToBox2D(rb.bodyType);
  if (b->GetType() != type) {
    b->SetType(type);
    // SetType, like SetFixedRotation below, makes Box2D work out the mass from the densities
    // again, so rb.mass must be put back by UpdateMass at the end.
    rb.massDirty_ = true;
  }
  if (b->GetGravityScale() != rb.gravityScale) b->SetGravityScale(rb.gravityScale);
  if (b->GetLinearDamping() != rb.drag) b->SetLinearDamping(rb.drag);
  if (b->GetAngularDamping() != rb.angularDrag) b->SetAngularDamping(rb.angularDrag);
  if (b->IsFixedRotation() != rb.freezeRotation) {
    b->SetFixedRotation(rb.freezeRotation);
    rb.massDirty_ = true;
  }
  // The game moved the Transform: the body jumps there.
  const Pose2 pose = PoseOf(WorldAffine(rb.transform()));
  // An exact comparison works because PullBody stores the pose as read back from the Transform, so
  // a difference means that something moved it since.
  if (pose.position != rb.syncedPosition_ || pose.angle != rb.syncedAngle_) {
    b->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
    // SetTransform does not wake a sleeping body, which would otherwise hang at its new place.
    b->SetAwake(true);
    rb.syncedPosition_ = pose.position;
    rb.syncedAngle_ = pose.angle;
  }
  // Compared with the value last exchanged rather than with Box2D's velocity, so only a write by
  // the game replaces what the solver worked out.
  if (rb.velocity != rb.syncedVelocity_) {
    b->SetLinearVelocity(b2Vec2(rb.velocity.x, rb.velocity.y));
    b->SetAwake(true);
    rb.syncedVelocity_ = rb.velocity;
  }
  if (rb.angularVelocity != rb.syncedAngularVelocity_) {
    b->SetAngularVelocity(rb.angularVelocity * kDeg2Rad);
    b->SetAwake(true);
    rb.syncedAngularVelocity_ = rb.angularVelocity;
  }
  if (rb.massDirty_ || rb.mass != rb.syncedMass_) UpdateMass(rb);
}

void Physics2DWorld::ApplyInputs(Rigidbody2D& rb, float dt) {
  b2Body* b = rb.body_;
  // The solver does not move such a body, so a requested move is a jump to the target, and queued
  // forces are dropped instead of being saved up.
  if (!rb.simulated || b->GetType() == b2_staticBody) {
    if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
      const float angle = rb.hasMoveRotation_ ? rb.moveRotation_ * kDeg2Rad : b->GetAngle();
      const b2Vec2 p = rb.hasMovePosition_ ? b2Vec2(rb.movePosition_.x, rb.movePosition_.y) : b->GetPosition();
      b->SetTransform(p, angle);
    }
    rb.force_ = rb.impulse_ = Vector2(0);
    return;
  }
  if (rb.force_ != Vector2(0)) b->ApplyForceToCenter(b2Vec2(rb.force_.x, rb.force_.y), true);
  if (rb.impulse_ != Vector2(0)) b->ApplyLinearImpulseToCenter(b2Vec2(rb.impulse_.x, rb.impulse_.y), true);
  // Forces and impulses last for one step; a steady push has to be added again before each one.
  rb.force_ = rb.impulse_ = Vector2(0);
  // Moves ride on a velocity for one step so contacts see the motion.
  if (rb.hasMovePosition_) {
    const b2Vec2 to(rb.movePosition_.x, rb.movePosition_.y);
    // The velocity that covers the distance in one step: a target 0.1 units away with dt = 0.02
    // gives 5 units per second.
    b->SetLinearVelocity((1.0f / dt) * (to - b->GetPosition()));
    b->SetAwake(true);
  }
  if (rb.hasMoveRotation_) {
    b->SetAngularVelocity((rb.moveRotation_ * kDeg2Rad - b->GetAngle()) / dt);
    b->SetAwake(true);
  }
}

void Physics2DWorld::PullBody(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  const bool moving = rb.hasMovePosition_ || rb.hasMoveRotation_;
  if (moving) {
    // A dynamic body is left where the solver put it, since contacts may have stopped it short of
    // the target.
    if (b->GetType() == b2_kinematicBody) {
      // A kinematic move ends exactly on its target.
      const float angle = rb.hasMoveRotation_ ? rb.moveRotation_ * kDeg2Rad : b->GetAngle();
      const b2Vec2 p = rb.hasMovePosition_ ? b2Vec2(rb.movePosition_.x, rb.movePosition_.y) : b->GetPosition();
      b->SetTransform(p, angle);
    }
    if (b->GetType() != b2_staticBody) {
      // The velocity set for the move served that step only. rb.velocity was not touched by it, so
      // the body gets its former velocity back before the values are read below.
      if (rb.hasMovePosition_) b->SetLinearVelocity(b2Vec2(rb.velocity.x, rb.velocity.y));
      if (rb.hasMoveRotation_) b->SetAngularVelocity(rb.angularVelocity * kDeg2Rad);
    }
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
  }
  if (!rb.simulated) return;
  const b2Vec2 p = b->GetPosition();
  const float angle = b->GetAngle();
  if (moving || p.x != rb.syncedPosition_.x || p.y != rb.syncedPosition_.y || angle != rb.syncedAngle_) {
    Transform& t = rb.transform();
    const Vector3 old = t.position();
    // The z position belongs to the game and is kept.
    t.SetPosition(Vector3(p.x, p.y, old.z));
    const float current = PoseOf(WorldAffine(t)).angle;
    // Turns by the difference about the world z axis, which keeps any tilt about x and y. Box2D's
    // angle may run past a half turn while `current` does not, but a difference of whole turns
    // gives the same rotation.
    if (angle != current) t.SetRotation(glm::angleAxis(angle - current, Vector3(0, 0, 1)) * t.rotation());
    // Read back what the Transform holds, so rounding is not taken for a move.
    const Pose2 now = PoseOf(WorldAffine(t));
    rb.syncedPosition_ = now.position;
    rb.syncedAngle_ = now.angle;
  }
  // A static body has no velocity in Box2D, so the values set in the component are kept for it.
  if (b->GetType() != b2_staticBody) {
    const b2Vec2 v = b->GetLinearVelocity();
    rb.velocity = {v.x, v.y};
    rb.angularVelocity = b->GetAngularVelocity() * kRad2Deg;
  }
  rb.syncedVelocity_ = rb.velocity;
  rb.syncedAngularVelocity_ = rb.angularVelocity;
}

// ---------------------------------------------------------------- [SECTION] Contacts

void Physics2DWorld::FindTriggerPairs() {
  // The filter refuses sensors, so triggers have no contacts to read; instead each trigger shape's
  // box is looked up in Box2D's tree. The candidates then pass through the cheap tests first and
  // the exact shape test last. Returning true from the callback continues the query.
  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  struct Query {
    const b2BroadPhase* broadPhase;
    Collider2D* self;
    b2Fixture* fixture;
    int32 child;
    b2AABB box;
    std::vector<Pair>* out;
    // Where this trigger's own pairs begin in the output. Only these are searched for a repeat,
    // for instance from another piece of the same collider; a pair found from both sides is
    // dropped by FixedStep.
    size_t firstOfSelf;
    bool QueryCallback(int32 proxyId) {
      auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      b2Fixture* f = proxy->fixture;
      if (IsMirror(f)) return true;
      Collider2D* other = ColliderOf(f);
      if (other == self || !Participates(*other)) return true;
      // Two colliders without a body never meet; nor do two on one body.
      if (!self->rigidbody_ && !other->rigidbody_) return true;
      if (self->rigidbody_ && self->rigidbody_ == other->rigidbody_) return true;
      if (!LayersMeet(LayerOf(*self), LayerOf(*other))) return true;
      const uint64_t key = PairKey(self->id_, other->id_);
      for (size_t i = firstOfSelf; i < out->size(); ++i)
        if ((*out)[i].key == key) return true;
      // The shape's own box: a partly rebuilt edge leaves its fixture's stored box as it was.
      b2AABB otherBox;
      f->GetShape()->ComputeAABB(&otherBox, f->GetBody()->GetTransform(), proxy->childIndex);
      if (!b2TestOverlap(box, otherBox)) return true;
      if (!b2TestOverlap(fixture->GetShape(), child, f->GetShape(), proxy->childIndex,
                         fixture->GetBody()->GetTransform(), f->GetBody()->GetTransform()))
        return true;
      // Lower id first, as in PairKey and FindCollisionPairs, so a pair has the same a and b at
      // each step.
      Collider2D* lo = self->id_ < other->id_ ? self : other;
      Collider2D* hi = lo == self ? other : self;
      out->push_back({key, true, false, lo, hi});
      return true;
    }
  } q{&broadPhase, nullptr, nullptr, 0, {}, &current_, 0};

  for (Collider2D* c : colliders_) {
    if (!c->isTrigger || !Participates(*c)) continue;
    q.self = c;
    q.firstOfSelf = current_.size();
    for (b2Fixture* f : c->fixtures_) {
      // Only this side needs the enabled test, because Box2D takes a disabled body's shapes out of
      // the tree and the query cannot return them.
      if (IsMirror(f) || !f->GetBody()->IsEnabled()) continue;
      q.fixture = f;
      for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        q.child = child;
        f->GetShape()->ComputeAABB(&q.box, f->GetBody()->GetTransform(), child);
        broadPhase.Query(&q, q.box);
      }
    }
  }
}

void Physics2DWorld::FindCollisionPairs() {
  // Chains report one contact per edge; a pair touches while any of them does.
  for (b2Contact* k = world_->GetContactList(); k; k = k->GetNext()) {
    // Box2D also keeps contacts for shapes whose boxes overlap without touching, and those are no
    // collision.
    if (!k->IsTouching() || !k->IsEnabled()) continue;
    Collider2D* a = ColliderOf(k->GetFixtureA());
    Collider2D* b = ColliderOf(k->GetFixtureB());
    if (a == b || !Participates(*a) || !Participates(*b)) continue;
    if (a->id_ > b->id_) std::swap(a, b);
    current_.push_back({PairKey(a->id_, b->id_), false, false, a, b});
  }
}

// Walks both sorted lists side by side. With previous pairs 1-2, 1-3 and current pairs 1-3, 1-4,
// the first is an exit, 1-3 a stay if it is a trigger pair, and 1-4 an enter. A collider that
// becomes a trigger while touching exits its collision and enters as a trigger, as the flag is
// part of the order.
void Physics2DWorld::Diff() {
  events_.clear();
  auto less = [](const Pair& x, const Pair& y) { return x.key != y.key ? x.key < y.key : x.trigger < y.trigger; };
  auto push = [this](Notice n, const Pair& p) { events_.push_back({n, Handle<Collider2D>(p.a), Handle<Collider2D>(p.b)}); };
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && less(previous_[i], current_[j]))) {
      const Pair& gone = previous_[i++];
      if (gone.entered) push(gone.trigger ? Notice::TriggerExit : Notice::CollisionExit, gone);
    } else if (i == previous_.size() || less(current_[j], previous_[i])) {
      const Pair& fresh = current_[j++];
      push(fresh.trigger ? Notice::TriggerEnter : Notice::CollisionEnter, fresh);
    } else {
      Pair& kept = current_[j++];
      // Carries over whether the enter was delivered. If it was not, the pair is announced as an
      // enter again instead of a stay.
      kept.entered = previous_[i++].entered;
      if (!kept.entered)
        push(kept.trigger ? Notice::TriggerEnter : Notice::CollisionEnter, kept);
      else if (kept.trigger)
        push(Notice::TriggerStay, kept);
    }
  }
  previous_.swap(current_);
}

Physics2DWorld::Pair* Physics2DWorld::FindPair(uint64_t key, bool trigger) {
  // A binary search, which relies on the order set up in FixedStep; RemoveCollider erases entries
  // without disturbing it. The returned pointer holds only until previous_ changes.
  auto it = std::lower_bound(previous_.begin(), previous_.end(), std::make_pair(key, trigger),
                             [](const Pair& p, const std::pair<uint64_t, bool>& k) {
                               return p.key != k.first ? p.key < k.first : p.trigger < k.second;
                             });
  if (it == previous_.end() || it->key != key || it->trigger != trigger) return nullptr;
  return &*it;
}

void Physics2DWorld::Deliver(const Event& e) {
  // The handles come back empty once a collider has been destroyed, which drops notices still
  // queued for it.
  Collider2D* a = e.a.Get();
  Collider2D* b = e.b.Get();
  if (!a || !b) return;
  if (scene_.IsTearingDown()) return;  // every component has already been disabled
  const bool exit = e.notice == Notice::TriggerExit || e.notice == Notice::CollisionExit;
  if (!exit) {
    // An earlier handler may have disabled or destroyed one of them.
    if (!Participates(*a) || !Participates(*b)) return;
    Pair* pair = FindPair(PairKey(a->id_, b->id_), e.notice == Notice::TriggerEnter || e.notice == Notice::TriggerStay);
    // RemoveCollider erases the pair, so a collider disabled and enabled again by an earlier
    // handler gets no notice of its old touch.
    if (!pair) return;
    // Set before the handlers run: if one of them disables a collider, RemoveCollider then finds
    // the pair entered and sends the matching exit.
    pair->entered = true;
  }
  Notify(*a, *b, e.notice);
  // The first handler may have destroyed the other side; handles and the
  // destroying flags stop the second notice then.
  if (e.a && e.b) Notify(*b, *a, e.notice);
}

void Physics2DWorld::FillCollision(Collision2D& collision_, Collider2D& self, Collider2D& other, bool entering) {
  collision_.collider = &other;
  collision_.otherCollider = &self;
  collision_.rigidbody = other.rigidbody_;
  const Vector2 vs = self.rigidbody_ ? self.rigidbody_->velocity : Vector2(0);
  const Vector2 vo = other.rigidbody_ ? other.rigidbody_->velocity : Vector2(0);
  // These are the velocities after the solver ran. A receiver at (2,0) and another body at (-1,0)
  // give (-3,0); a collider without a body counts as still.
  collision_.relativeVelocity = vo - vs;
  collision_.contacts.clear();
  if (!entering || self.fixtures_.empty()) return;
  // A collider's fixtures share one body, so the first leads to its contacts. That list also holds
  // contacts of other colliders on the body, hence the check of both sides below.
  for (b2ContactEdge* edge = self.fixtures_.front()->GetBody()->GetContactList(); edge; edge = edge->next) {
    b2Contact* k = edge->contact;
    if (!k->IsTouching()) continue;
    const Collider2D* ca = ColliderOf(k->GetFixtureA());
    const Collider2D* cb = ColliderOf(k->GetFixtureB());
    if (!((ca == &self && cb == &other) || (ca == &other && cb == &self))) continue;
    b2WorldManifold wm;
    k->GetWorldManifold(&wm);
    // Only the first pointCount entries of the world manifold are filled in.
    for (int32 i = 0; i < k->GetManifold()->pointCount; ++i) collision_.contacts.push_back({wm.points[i].x, wm.points[i].y});
  }
}

void Physics2DWorld::Notify(Collider2D& self, Collider2D& other, Notice notice) {
  // A handler may cause nested notices (by disabling a collider); those must
  // not overwrite the collision still being handed out.
  Collision2D nested;
  // The outermost notice reuses the member and its contact buffer, while a nested one gets its own
  // local object.
  Collision2D& collision = notifyDepth_ == 0 ? collision_ : nested;
  if (notice == Notice::CollisionEnter || notice == Notice::CollisionExit)
    FillCollision(collision, self, other, notice == Notice::CollisionEnter);
  ++notifyDepth_;
  Handle<Collider2D> selfAlive(&self), otherAlive(&other);
  // Inactive and dying objects hear nothing; disabled components still do.
  auto send = [&](SceneObject& o) {
    if (o.IsDestroying() || !o.activeInHierarchy()) return;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component* k = o.components()[i].get();
      // Checked again before each call, since the handler just run may have destroyed the
      // component's object or either collider.
      if (k->IsDestroying() || o.IsDestroying() || !selfAlive || !otherAlive) continue;
      switch (notice) {
        case Notice::TriggerEnter: k->OnTriggerEnter2D(other); break;
        case Notice::TriggerStay: k->OnTriggerStay2D(other); break;
        case Notice::TriggerExit: k->OnTriggerExit2D(other); break;
        case Notice::CollisionEnter: k->OnCollisionEnter2D(collision); break;
        case Notice::CollisionExit: k->OnCollisionExit2D(collision); break;
      }
    }
  };
  SceneObject& own = self.sceneObject();
  Rigidbody2D* rb = self.rigidbody_;
  // Null when the rigidbody sits on the collider's own object, so that object does not hear the
  // notice twice.
  SceneObject* bodyObject = rb && &rb->sceneObject() != &own ? &rb->sceneObject() : nullptr;
  Handle<Rigidbody2D> rbAlive(rb);
  send(own);
  // The collider's own handlers may have destroyed the rigidbody, so its handle is checked before
  // its object is used.
  if (bodyObject && rbAlive) send(*bodyObject);
  --notifyDepth_;
}

}  // namespace ws
