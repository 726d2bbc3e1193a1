#pragma once
// A behaviour attached to a scene object. The scene calls the lifecycle
// functions: Awake once when created (on an active object), OnEnable/OnDisable
// as it is switched, Start before its first Update, Update/LateUpdate every
// frame, FixedUpdate every physics step, OnDestroy when removed.
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace ws {

class SceneObject;
class Transform;
class Scene;
class Collider2D;
struct Collision2D;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  // A disabled component gets no Update; its object may still be active.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The app went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

  // 2D physics notices, delivered after each physics step.
  virtual void OnTriggerEnter2D(Collider2D& other) {}
  virtual void OnTriggerStay2D(Collider2D& other) {}
  virtual void OnTriggerExit2D(Collider2D& other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}

  // Starts a routine owned by this component; it runs to its first wait now.
  // Returns an id for StopCoroutine (0 if it finished at once).
  int StartCoroutine(Routine routine);
  void StopCoroutine(int id);
  void StopAllCoroutines();
  int RunningCoroutineCount() const { return static_cast<int>(routines_.size()); }

 private:
  friend class SceneObject;
  friend class Scene;
  void TickRoutines();

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable delivered and OnDisable pending
  struct Running {
    int id;
    Routine routine;
  };
  std::vector<Running> routines_;
  int lastRoutineId_ = 0;
  int runningRoutineId_ = 0;  // the routine being resumed, 0 between resumes
  bool runningStopped_ = false;
};

}  // namespace ws

#include "engine/SceneObject.h"

namespace ws {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}
}  // namespace ws
