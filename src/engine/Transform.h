#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace ws {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return owner_; }

  Vector3 localPosition{0};
  Quaternion localRotation{1, 0, 0, 0};
  Vector3 localScale{1};

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  // Re-parents; with worldPositionStays the world pose is kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& other) const;

  // World space.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 lossyScale() const;
  // Euler angles in degrees (x, y, z applied z, x, y as scene tools show them).
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);

  Matrix4x4 localMatrix() const;
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const;

  // Rotates by Euler degrees about the local axes (or world axes).
  void Rotate(const Vector3& degrees, bool worldSpace = false);
  void Translate(const Vector3& d, bool worldSpace = true);

  // Scene-wide queries.
  Transform* Find(std::string_view childName) const;

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

// Euler degrees (applied in z, x, y order) to a quaternion, and back.
Quaternion EulerToQuaternion(const Vector3& degrees);
Vector3 QuaternionToEuler(const Quaternion& q);

}  // namespace ws
