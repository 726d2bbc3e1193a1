#pragma once
// The one scene: owns every scene object and runs the frame.
//
// A frame (Step) is: times from the Clock -> fixed steps of 0.02 s from an
// accumulator (FixedUpdate, then each system's FixedStep, e.g. physics) ->
// Start of new components -> Update -> routines -> tweens -> LateUpdate ->
// systems' LateFrame -> objects destroyed during the frame are removed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace ws {

// A scene-wide service stepped with the frame (physics worlds, renderers'
// bookkeeping). Created on first use by Scene::System<T>().
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void FixedStep(float dt) {}
  virtual void LateFrame() {}
};

class Scene {
 public:
  explicit Scene(Clock& clock);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene most recently created and still alive; what single-instance
  // lookups search.
  static Scene* Active();

  Clock& clock() const { return clock_; }

  // A new active object at the origin, optionally under a parent.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Removes the object (with its children) at the end of this frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);

  // First active object with that name (until the end of the frame that
  // destroys it, as everywhere).
  SceneObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying() &&
                                         (includeInactive || c->sceneObject().activeInHierarchy()))
        return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying() &&
                                         (includeInactive || c->sceneObject().activeInHierarchy()))
        out.push_back(t);
    return out;
  }
  // Every live object, in creation order.
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  // Components added to any scene so far; while it stands still, a search
  // of a scene's components that found nothing would find nothing again.
  static uint64_t ComponentsAdded() { return componentsAdded_; }

  // The scene's system of type T, created on first use with (Scene&).
  template <class T>
  T& System() {
    for (auto& [type, sys] : systems_)
      if (type == std::type_index(typeid(T))) return static_cast<T&>(*sys);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(sys));
    return ref;
  }

  // Runs one frame of `dt` unscaled seconds.
  void Step(float dt);
  // App lifecycle notices, sent to every live component.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // True while the scene walks its components (creation and destruction are
  // deferred then).
  bool IsStepping() const { return stepping_ > 0; }
  // True while the scene is being destroyed: components have heard
  // OnDisable/OnDestroy and must get no further notices.
  bool IsTearingDown() const { return tearingDown_; }

 private:
  friend class SceneObject;
  friend class Component;
  void Register(Component& c);
  void MarkDestroying(SceneObject& o);
  void ProcessDestroyed();
  template <class F>
  void ForEachLive(F&& f);

  Clock& clock_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;  // creation order; nulls compacted at frame end
  static inline uint64_t componentsAdded_ = 0;
  std::vector<Object*> pendingDestroy_;
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
  float fixedAccumulator_ = 0;
  int stepping_ = 0;
  bool tearingDown_ = false;
  Scene* previousActive_ = nullptr;
};

// A template builds an object tree; Instantiate runs it.
using Template = std::function<SceneObject&(Scene&, Transform* parent)>;
inline SceneObject& Instantiate(const Template& t, Scene& scene, Transform* parent = nullptr) {
  return t(scene, parent);
}

}  // namespace ws
