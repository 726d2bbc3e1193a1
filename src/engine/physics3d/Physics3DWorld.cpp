#include "engine/physics3d/Physics3DWorld.h"

#include <algorithm>

#include "engine/physics3d/Rigidbody.h"

namespace ws {

Physics3DWorld::~Physics3DWorld() {
  for (Rigidbody* rb : bodies_) rb->world_ = nullptr;
}

void Physics3DWorld::Add(Rigidbody& rb) {
  if (std::find(bodies_.begin(), bodies_.end(), &rb) == bodies_.end()) bodies_.push_back(&rb);
}

void Physics3DWorld::Remove(Rigidbody& rb) { std::erase(bodies_, &rb); }

void Physics3DWorld::FixedStep(float dt) {
  // Integration runs no game code, so the list cannot change under the loop.
  for (Rigidbody* rb : bodies_)
    if (!rb->IsDestroying() && !rb->sceneObject().IsDestroying()) rb->Integrate(dt);
}

}  // namespace ws
