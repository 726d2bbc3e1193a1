#pragma once
// The wood chips a cutting chisel throws: a small CPU emitter that spawns from its
// object's world position while playing and lets the chips fly under gravity.
// Kept deliberately small; it carries only what the lathe needs.
#include <span>
#include <vector>

#include "level/ParticleEmission.h"
#include "level/ToolParticles.h"
#include "engine/Math.h"

namespace ws {

class ChipParticles : public ToolParticles {
 public:
  struct Particle {
    Vector3 position{0};
    Vector3 velocity{0};
    // Degrees per second.
    float angularVelocity = 0;
    float rotation = 0;
    // Seconds left; the particle dies at 0.
    float remainingLifetime = 0;
  };

  // Chips per second while playing.
  float emissionRate = 120;
  // Seconds a chip lives.
  float lifetime = 1.2f;
  // World units per second, along z towards the floor.
  float gravity = 9.81f;
  int maxParticles = 256;

  void Play() override { playing_ = true; }
  void Stop() override { playing_ = false; }
  bool isPlaying() const override { return playing_; }
  // Stops and takes every chip out of the air at once.
  void Clear();
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Copies up to out.size() live particles into `out`; returns how many.
  int GetParticles(std::span<Particle> out) const;
  // Replaces the first `count` live particles by `in` (count <= particleCount()).
  void SetParticles(std::span<const Particle> in);

  void Update() override;

 private:
  std::vector<Particle> particles_;
  ParticleEmission emission_;
  bool playing_ = false;
};

}  // namespace ws
