#pragma once
// Steps the scene's 3D rigid bodies every fixed step; reached as
// scene.System<Physics3DWorld>().
#include <vector>

#include "engine/Scene.h"

namespace ws {

class Rigidbody;

class Physics3DWorld : public SceneSystem {
 public:
  explicit Physics3DWorld(Scene& scene) {}
  ~Physics3DWorld() override;

  void FixedStep(float dt) override;
  int bodyCount() const { return static_cast<int>(bodies_.size()); }

 private:
  friend class Rigidbody;
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  std::vector<Rigidbody*> bodies_;
  bool stepping_ = false;
};

}  // namespace ws
