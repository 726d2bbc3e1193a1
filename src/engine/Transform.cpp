/*
 * Works out world poses on demand by walking up the parent chain; no world value is cached, so a
 * write to a local field shows at once in the object and its descendants. World setters go the
 * other way and convert their argument through the parent into local fields. SetParent keeps
 * parent_ and the parent's children_ list in step, and the upward walks end only because the
 * hierarchy has no cycles.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"

namespace ws {

Quaternion EulerToQuaternion(const Vector3& d) {
  const Vector3 r = d * kDeg2Rad;
  const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  // The rightmost factor acts first, so a vector is turned about z, then x, then y.
  // QuaternionToEuler relies on exactly this product.
  return qy * qx * qz;
}

Vector3 QuaternionToEuler(const Quaternion& q) {
  // Inverse of qy * qx * qz.
  const Matrix4x4 m = glm::mat4_cast(q);
  // glm indexes by column first, so m[2][1] holds -sin(x). The clamp stops rounding from pushing
  // the value past 1, where asin would return NaN.
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = +/-90 degrees cos(x) vanishes, and y and z turn about the same axis. z is set to 0
    // and y takes the combined turn: (90, 30, 10) comes back as about (90, 20, 0), the same
    // rotation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  // Negative angles move up a full turn, so -30 is reported as 330.
  auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
  return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  assert(newParent != this && "A transform cannot be its own parent");
  assert(!(newParent && newParent->IsChildOf(*this)) && "SetParent would make a cycle");
  if (newParent == parent_) return;
  // The world pose must be read before parent_ changes, because these getters walk the current
  // chain.
  const Vector3 wp = position();
  const Quaternion wr = rotation();
  const Vector3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
    // Undoes the new parent's scale axis by axis: world scale 6 under a parent scale of 2 gives 3.
    // A zero parent axis yields 0 instead of a division by zero.
    localScale = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
  }
  // Runs once the links and local pose are final. Setting the same parent again returns earlier
  // and does not reach this call.
  owner_.OnParentChanged();
}

// A transform counts as a child of itself, which lets SetParent's cycle check also cover that
// case.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Matrix4x4 Transform::localMatrix() const {
  // Built as translate * rotate * scale, so a point is scaled first and moved last.
  Matrix4x4 m = glm::translate(Matrix4x4(1), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  return parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& p) {
  localPosition = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation = parent_ ? glm::inverse(parent_->rotation()) * q : q;
}

// Multiplies scales per axis and ignores rotation, so the skew of a rotated child under an
// unevenly scaled parent is not represented.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

Vector3 Transform::localEulerAngles() const { return QuaternionToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const Vector3& d) { localRotation = EulerToQuaternion(d); }
Vector3 Transform::eulerAngles() const { return QuaternionToEuler(rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(EulerToQuaternion(d)); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  // w = 0 drops the translation but keeps scale, unlike TransformDirection, which only rotates.
  return Vector3(localToWorldMatrix() * Vector4(v, 0));
}

void Transform::Rotate(const Vector3& degrees, bool worldSpace) {
  const Quaternion q = EulerToQuaternion(degrees);
  if (worldSpace)
    SetRotation(q * rotation());
  else
    localRotation = localRotation * q;
}

void Transform::Translate(const Vector3& d, bool worldSpace) {
  // A local move follows the object's own axes: localRotation turns d into parent space, and
  // localScale plays no part.
  if (worldSpace)
    SetPosition(position() + d);
  else
    localPosition += localRotation * d;
}

// Looks at direct children only and returns the first match in list order.
Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->owner_.name == childName) return c;
  return nullptr;
}

}  // namespace ws
