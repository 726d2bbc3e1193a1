#pragma once
// The dust a sponge raises: soft puffs spawned along a line across the
// sponge's top while playing, drifting out and down, growing as they fade.
#include <span>
#include <vector>

#include "engine/Math.h"
#include "level/ParticleEmission.h"
#include "level/ToolParticles.h"

namespace ws {

class DustParticles : public ToolParticles {
 public:
  struct Particle {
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

  // Puffs per second while playing.
  float emissionRate = 70;
  float lifetime = 0.9f;
  // Half the length of the line the puffs start on, along world x (the sponge sets it to its half width).
  float halfWidth = 0.2f;
  // Slows the drift, per second.
  float drag = 2.5f;
  int maxParticles = 128;

  void Play() override { playing_ = true; }
  void Stop() override { playing_ = false; }
  bool isPlaying() const override { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // The live puffs, valid until the next Update.
  std::span<const Particle> particles() const { return particles_; }

  void Update() override;

 private:
  std::vector<Particle> particles_;
  ParticleEmission emission_;
  bool playing_ = false;
};

}  // namespace ws
