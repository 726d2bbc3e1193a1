#pragma once
// The wood chips a cutting tool throws: spawned from its object's world
// position while playing (or in bursts), flying under gravity and spinning.
#include <span>
#include <vector>

#include "engine/Math.h"
#include "level/ParticleSystem.h"

namespace ws {

struct ChipParticle {
  Vector3 position{0};
  Vector3 velocity{0};
  // Degrees per second.
  float angularVelocity = 0;
  float rotation = 0;
  // Seconds left; the particle dies at 0.
  float remainingLifetime = 0;
};

class ChipParticles : public ParticleSystem<ChipParticle> {
 public:
  using Particle = ChipParticle;

  // Seconds a chip lives.
  float lifetime = 1.2f;
  // World units per second per second, along `down`: the lathe's floor lies
  // along +z, a board's below it along -y.
  float gravity = 9.81f;
  Vector3 down{0, 0, 1};
  // Scales the throw: a router's chips fly wider than a chisel's.
  float throwSpeed = 1;

  ChipParticles() {
    emissionRate = 120;
    maxParticles = 256;
  }
  // Copies up to out.size() live particles into `out`; returns how many.
  int GetParticles(std::span<Particle> out) const;
  // Replaces the first `count` live particles by `in` (count <= particleCount()).
  void SetParticles(std::span<const Particle> in);

 protected:
  void Advance(std::span<Particle> particles, float dt) override;
  bool Spent(const Particle& p) const override { return p.remainingLifetime <= 0; }
  void Emit(int count, std::vector<Particle>& into) override;
};

}  // namespace ws
