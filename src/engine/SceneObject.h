#pragma once
// A node of the scene: a name, an active flag, a layer and a tag, a
// Transform, and the components it owns.
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"

namespace ws {

class Component;
class Scene;

class SceneObject : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  // Objects alive in the process, across every scene; a soak run watches it.
  static int LiveCount() { return live_; }

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  // Survives scene changes (there is one scene; kept for the game's rules).
  bool dontDestroyOnLoad = false;

  Scene& scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent.
  bool activeInHierarchy() const;
  // Switches the object; OnEnable/OnDisable run for every component affected.
  void SetActive(bool on);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Adds a component; on an active object in a running scene it wakes at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  static inline int live_ = 0;
  friend class Scene;
  friend class Transform;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
  void Attach(std::unique_ptr<Component> c);
  void OnParentChanged();
  // Delivers OnEnable/OnDisable after a change of activeInHierarchy.
  void RefreshActive();

  Scene& scene_;
  Transform transform_;
  bool activeSelf_ = true;
  bool lastActive_ = true;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace ws

#include "engine/Component.h"

namespace ws {

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (auto* t = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren<T>(out, includeInactive);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (auto* c = t->sceneObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children())
    child->sceneObject().CollectInChildren<T>(out, includeInactive);
}

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  Attach(std::move(c));
  return ref;
}

}  // namespace ws
