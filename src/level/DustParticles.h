#pragma once
// The dust a sanding tool raises: soft puffs spawned along a line across the
// tool's top while playing, drifting out and down, growing as they fade.
#include <span>
#include <vector>

#include "engine/Math.h"
#include "level/ParticleSystem.h"

namespace ws {

struct DustParticle {
  Vector3 position{0};
  Vector3 velocity{0};
  // World size when born and at the end of its life.
  float startSize = 0;
  float endSize = 0;
  float lifetime = 1;
  // Seconds left; the puff is gone at 0.
  float remainingLifetime = 0;
  // 0 when born, 1 at the end.
  float Age01() const { return lifetime > 0 ? 1.0f - remainingLifetime / lifetime : 1.0f; }
};

class DustParticles : public ParticleSystem<DustParticle> {
 public:
  using Particle = DustParticle;

  float lifetime = 0.9f;
  // Half the length of the line the puffs start on, along world x (the sponge sets it to its half width).
  float halfWidth = 0.2f;
  // Slows the drift, per second.
  float drag = 2.5f;

  DustParticles() {
    emissionRate = 70;
    maxParticles = 128;
  }

 protected:
  void Advance(std::span<Particle> particles, float dt) override;
  bool Spent(const Particle& p) const override { return p.remainingLifetime <= 0; }
  void Emit(int count, std::vector<Particle>& into) override;
};

}  // namespace ws
