#pragma once
// The one instance of a component type: registers itself when it wakes, a
// second copy removes its whole object, and Instance() finds or creates one.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ProcessValues.h"
#include "engine/Scene.h"

namespace ws {

// The plain type name ("RemoteConfigController"), without namespaces.
std::string PlainTypeName(const std::type_info& type);

template <class T>
class SingletonComponent : public Component {
 public:
  // Whether the instance's object survives scene changes.
  bool dontDestroyOnLoad = true;

  // The live instance; found in the active scene or created on demand.
  static T* Instance() {
    Registered();
    if (instance) return instance.Get();
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    if (T* found = scene->FindObjectOfType<T>()) {
      instance = found;
    } else {
      SceneObject& o = scene->CreateObject(PlainTypeName(typeid(T)));
      instance = &o.AddComponent<T>();
    }
    if (instance->dontDestroyOnLoad) instance->sceneObject().dontDestroyOnLoad = true;
    return instance.Get();
  }
  static bool IsInstanceExisting() { return instanceExisting_; }

  // Subclasses that extend these run the base first.
  void Awake() override {
    if (instance) {
      if (instance.Get() != this) scene().Destroy(sceneObject());
      return;
    }
    Registered();
    instance = static_cast<T*>(this);
    instanceExisting_ = true;
    if (dontDestroyOnLoad) sceneObject().dontDestroyOnLoad = true;
  }
  void OnDestroy() override {
    if (instance.Get() == this || !instance) instanceExisting_ = false;
  }

 protected:
  static inline Handle<T> instance;
  static inline ProcessValue instanceReset_{instance};

 private:
  static inline bool instanceExisting_ = false;
  static inline ProcessValue instanceExistingReset_{instanceExisting_};

  // A template's registrations are made only for the types that use them.
  static void Registered() {
    (void)&instanceReset_;
    (void)&instanceExistingReset_;
  }
};

// A lazily created plain object, never cleared.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T* instance = new T();  // lives for the whole run
    return *instance;
  }
};

}  // namespace ws
