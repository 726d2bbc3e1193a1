#pragma once
// Lays the chips to rest on the floor plane z = boundZ behind the lathe.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "level/ChipParticles.h"

namespace ws {

class PeelParticleCollision : public Component {
 public:
  // Set in the scene.
  std::vector<Handle<ChipParticles>> particleSystems;
  int maxParticles = 256;
  // World z of the floor.
  float boundZ = 5.95f;

  void Awake() override { buffer_.resize(static_cast<size_t>(maxParticles)); }
  void Update() override;

 private:
  std::vector<ChipParticles::Particle> buffer_;
};

}  // namespace ws
