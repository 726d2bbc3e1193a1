/*
 * Runs the objects and components of a scene: it delivers their lifecycle callbacks, advances
 * time, routines and tweens once per Step, and frees what was destroyed at the end of the frame.
 * Attach and RefreshActive wake components, SetEnabled toggles them, and the enableNotified_ flag
 * they share keeps OnEnable and OnDisable paired. Objects own their components, while the scene
 * keeps plain pointers to them in components_, which its passes walk. Destroy only marks and
 * queues; ProcessDestroyed does the teardown in batches.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/Time.h"
#include "engine/Tween.h"

namespace ws {
namespace {
Scene* gActive = nullptr;
}

// ---------------------------------------------------------------- [SECTION] Component

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !IsDestroying() && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Awake only the flag is stored; whichever of Attach or RefreshActive wakes the component
  // reads it then and calls OnEnable if it is set.
  if (!awoken_ || IsDestroying()) return;
  if (on && owner_->activeInHierarchy() && !enableNotified_) {
    // Set before the callback, so that an OnEnable which switches the component off again finds
    // the flag up and gets its matching OnDisable.
    enableNotified_ = true;
    OnEnable();
  } else if (!on && enableNotified_) {
    enableNotified_ = false;
    OnDisable();
  }
}

int Component::StartCoroutine(Routine routine) {
  // A routine has already run to its first wait when it arrives here. One that ended without
  // waiting has nothing to tick and gets id 0, which StopCoroutine never takes for the running
  // routine.
  if (routine.Done()) return 0;
  if (!owner_->activeInHierarchy() || IsDestroying()) return 0;  // an inactive object runs no routines
  routines_.push_back({++lastRoutineId_, std::move(routine)});
  return lastRoutineId_;
}

void Component::StopCoroutine(int id) {
  // The running routine has been moved out of its slot, so emptying slots cannot reach it; the
  // flag makes TickRoutines drop it after its Tick returns.
  if (id != 0 && id == runningRoutineId_) runningStopped_ = true;
  for (auto& r : routines_)
    if (r.id == id) r.routine = Routine();
}

void Component::StopAllCoroutines() {
  if (runningRoutineId_ != 0) runningStopped_ = true;
  for (auto& r : routines_) r.routine = Routine();
}

void Component::TickRoutines() {
  // Index loop: a routine may start another on this component.
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].routine.Done()) continue;
    // Out of its slot while it runs, so it may start others; a stop from
    // inside (its own id, or all) is remembered and honoured afterwards.
    Routine current = std::move(routines_[i].routine);
    runningRoutineId_ = routines_[i].id;
    runningStopped_ = false;
    const bool alive = current.Tick(Time::time, Time::realtimeSinceStartup, Time::frameCount);
    runningRoutineId_ = 0;
    // Indexed afresh, because a routine started during Tick may have moved the vector's storage.
    // When nothing is put back, the slot stays empty, counts as done and is erased below.
    if (alive && !runningStopped_) routines_[i].routine = std::move(current);
  }
  std::erase_if(routines_, [](const Running& r) { return r.routine.Done(); });
}

// ---------------------------------------------------------------- [SECTION] SceneObject

SceneObject::SceneObject(Scene& scene, std::string n) : name(std::move(n)), scene_(scene), transform_(*this) {
  ++live_;
}

SceneObject::~SceneObject() {
  --live_;
  // Unlinks both ways, so neither the parent's list nor a surviving child keeps a pointer to this
  // transform.
  if (transform_.parent_) std::erase(transform_.parent_->children_, &transform_);
  for (Transform* c : transform_.children_) c->parent_ = nullptr;
}

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->sceneObject().activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActive();
}

void SceneObject::OnParentChanged() { RefreshActive(); }

void SceneObject::RefreshActive() {
  // lastActive_ is the state the components were last told. Switching an object on under an
  // inactive parent changes activeSelf_ but not this result, so nothing is called until the parent
  // becomes active.
  const bool now = activeInHierarchy();
  if (now != lastActive_) {
    lastActive_ = now;
    // Index loops: callbacks may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.IsDestroying()) continue;
      if (now) {
        if (!c.awoken_) {
          c.awoken_ = true;
          c.Awake();
        }
        // Tested after Awake, which may itself have disabled, enabled or destroyed the component.
        if (c.enabled_ && !c.enableNotified_ && !c.IsDestroying()) {
          c.enableNotified_ = true;
          c.OnEnable();
        }
      } else {
        c.StopAllCoroutines();
        if (c.enableNotified_) {
          c.enableNotified_ = false;
          c.OnDisable();
        }
      }
    }
  }
  for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->sceneObject().RefreshActive();
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.owner_ = this;
  components_.push_back(std::move(c));
  scene_.Register(ref);
  // On an inactive object Awake is put off until RefreshActive first finds the object active. The
  // component is already owned and registered here, so Awake can use its owner and scene.
  if (activeInHierarchy()) {
    ref.awoken_ = true;
    ref.Awake();
    if (ref.enabled_ && !ref.IsDestroying() && !ref.enableNotified_) {
      ref.enableNotified_ = true;
      ref.OnEnable();
    }
  }
}

// ---------------------------------------------------------------- [SECTION] Scene

Scene::Scene(Clock& clock) : clock_(clock), previousActive_(gActive) { gActive = this; }

Scene::~Scene() {
  tearingDown_ = true;
  // Every component hears OnDisable and OnDestroy before any memory goes.
  for (Component* c : components_) {
    if (!c) continue;
    c->StopAllCoroutines();
    if (c->enableNotified_) {
      c->enableNotified_ = false;
      c->OnDisable();
    }
  }
  // A second pass, so that no OnDestroy runs until the OnDisable pass is through. Components that
  // were never awoken are not told.
  for (Component* c : components_)
    if (c && c->awoken_) c->OnDestroy();
  components_.clear();
  objects_.clear();
  systems_.clear();
  // A scene made later and still active keeps its place.
  if (gActive == this) gActive = previousActive_;
}

Scene* Scene::Active() { return gActive; }

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
    // Under an inactive parent this starts out false, so a later activation counts as a change in
    // RefreshActive and wakes the components attached meanwhile.
    o.lastActive_ = o.activeInHierarchy();
  }
  return o;
}

void Scene::Register(Component& c) {
  components_.push_back(&c);
  ++componentsAdded_;
}

void Scene::MarkDestroying(SceneObject& o) {
  // Keeps an object from being queued twice, for instance when a child is destroyed first and its
  // parent afterwards.
  if (o.destroying_) return;
  o.destroying_ = true;
  pendingDestroy_.push_back(&o);
  for (Transform* child : o.transform_.children_) MarkDestroying(child->sceneObject());
}

void Scene::Destroy(SceneObject& object) { MarkDestroying(object); }

void Scene::Destroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  pendingDestroy_.push_back(&component);
}

SceneObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

template <class F>
void Scene::ForEachLive(F&& f) {
  ++stepping_;
  // The count is taken up front: a component added by a callback is left for a later pass. Access
  // is by index because such an addition may move the vector's storage.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->isActiveAndEnabled()) f(*c);
  }
  --stepping_;
}

void Scene::Step(float dt) {
  Time::unscaledDeltaTime = dt;
  Time::deltaTime = dt * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::unscaledTime += dt;
  Time::realtimeSinceStartup = static_cast<float>(clock_.RealtimeSinceStartup());
  ++Time::frameCount;

  // The cap limits how many fixed steps one long frame can cause. With a fixed step of 0.02 and a
  // frame of 0.05, two steps run and about 0.01 carries over to the next frame.
  fixedAccumulator_ += std::min(Time::deltaTime, Time::maximumDeltaTime);
  const float fixedDt = Time::fixedDeltaTime;
  // The small slack lets a step run when rounding leaves the sum just short of it.
  while (fixedAccumulator_ + 1e-6f >= fixedDt) {
    fixedAccumulator_ -= fixedDt;
    ForEachLive([](Component& c) { c.FixedUpdate(); });
    for (auto& [type, sys] : systems_) sys->FixedStep(fixedDt);
  }

  ForEachLive([](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      c.Start();
    }
  });
  ForEachLive([](Component& c) { c.Update(); });
  {
    ++stepping_;
    const size_t n = components_.size();
    // Unlike ForEachLive this does not ask whether the component is enabled: disabling one leaves
    // its routines running, while deactivating its object stops them.
    for (size_t i = 0; i < n; ++i)
      if (Component* c = components_[i]; c && !c->IsDestroying() && !c->routines_.empty()) c->TickRoutines();
    --stepping_;
  }
  // Comes after the routines, so a routine waiting on a tween that ends here continues in the next
  // Step.
  TweenManager::Instance().Update(Time::deltaTime, dt);
  ForEachLive([](Component& c) { c.LateUpdate(); });
  for (auto& [type, sys] : systems_) sys->LateFrame();
  // Last in the frame, so objects destroyed by the callbacks above stay in memory until those
  // passes are over.
  ProcessDestroyed();
}

void Scene::ProcessDestroyed() {
  while (!pendingDestroy_.empty()) {
    std::vector<Object*> batch;
    // Swapped out so that a Destroy called from the callbacks below fills a fresh list, which the
    // outer loop takes up next within the same call.
    batch.swap(pendingDestroy_);
    std::vector<Component*> dying;
    for (Object* o : batch) {
      auto add = [&dying](Component* c) {
        // A component destroyed by itself and again with its object is reached twice; listing it
        // once keeps OnDestroy from running twice.
        if (std::find(dying.begin(), dying.end(), c) == dying.end()) dying.push_back(c);
      };
      if (auto* so = dynamic_cast<SceneObject*>(o))
        for (auto& c : so->components_) add(c.get());
      else
        add(static_cast<Component*>(o));
    }
    for (Component* c : dying) {
      // MarkDestroying flags only objects, so their components get the flag here; the sweep of
      // components_ below goes by it.
      c->destroying_ = true;
      c->StopAllCoroutines();
      if (c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
      }
    }
    for (Component* c : dying)
      if (c->awoken_) c->OnDestroy();
    // These are plain pointers and must be gone before the owners free the components. Slots are
    // emptied first and erased together afterwards.
    for (Component*& slot : components_)
      if (slot && slot->destroying_) slot = nullptr;
    std::erase(components_, nullptr);
    // Components removed alone.
    for (Object* o : batch)
      if (auto* c = dynamic_cast<Component*>(o)) {
        // The owner may be in this same batch, so this has to happen before whole objects are
        // freed.
        auto& list = c->owner_->components_;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      }
    // Whole objects of this batch (children were marked with their parents). An
    // object an OnDestroy above destroyed is marked too, but waits for its own
    // batch: freed now, that batch would tear down a dead object.
    std::vector<const SceneObject*> gone;
    for (Object* o : batch)
      if (auto* so = dynamic_cast<SceneObject*>(o)) gone.push_back(so);
    // binary_search below needs the pointers in order.
    std::sort(gone.begin(), gone.end());
    std::erase_if(objects_, [&gone](const std::unique_ptr<SceneObject>& o) {
      return std::binary_search(gone.begin(), gone.end(), o.get());
    });
  }
}

// Reaches active, enabled components only; a disabled one, or one under an inactive object, is not
// told.
void Scene::SendApplicationPause(bool paused) {
  ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
  ForEachLive([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace ws
