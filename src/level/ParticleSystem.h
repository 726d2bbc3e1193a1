#pragma once
// The common part of the CPU particle systems (chips, dust, spray; coins and
// confetti through UiParticleSystem): a pool of particles that move, age and
// die, filled at `emissionRate` a second while playing and never above
// `maxParticles`. A system says how its particles move, when one is spent and
// how new ones are born.
#include <algorithm>
#include <span>
#include <vector>

#include "engine/Time.h"
#include "level/ParticleEmission.h"
#include "level/ToolParticles.h"

namespace ws {

template <class Particle>
class ParticleSystem : public ToolParticles {
 public:
  // Particles a second while playing, and the most alive at once.
  float emissionRate = 100;
  int maxParticles = 256;
  // Seconds a Play emits before it stops by itself; 0 emits until Stop.
  float duration = 0;

  void Play() override { playing_ = true; }
  void Stop() override { playing_ = false; }
  bool isPlaying() const override { return playing_; }
  // Stops and takes every particle away at once.
  void Clear() {
    playing_ = false;
    emission_.Reset();
    particles_.clear();
  }
  // Adds `count` particles at once (never above maxParticles), playing or not:
  // a burst for what the tool did this frame.
  void Burst(int count) {
    count = std::min(count, maxParticles - particleCount());
    if (count > 0) Emit(count, particles_);
  }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // The live particles, valid until the next Update.
  std::span<const Particle> particles() const { return particles_; }

  void Update() override {
    const float dt = Time::deltaTime;
    Advance(particles_, dt);
    std::erase_if(particles_, [this](const Particle& p) { return Spent(p); });
    if (!playing_) {
      emission_.Reset();
      return;
    }
    if (particles_.capacity() < static_cast<size_t>(maxParticles)) particles_.reserve(static_cast<size_t>(maxParticles));
    const int room = maxParticles - particleCount();
    const int n = duration > 0 ? emission_.TakeFor(emissionRate, dt, duration, room)
                               : emission_.Take(emissionRate, dt, room);
    if (n > 0) Emit(n, particles_);
    if (duration > 0 && emission_.elapsed() >= duration) playing_ = false;
  }

 protected:
  // Moves and ages every particle over `dt` seconds.
  virtual void Advance(std::span<Particle> particles, float dt) = 0;
  // The particle has lived its life and goes.
  virtual bool Spent(const Particle& p) const = 0;
  // Appends `count` newborn particles.
  virtual void Emit(int count, std::vector<Particle>& into) = 0;
  // The live particles, to change in place (a collision that moves them).
  std::span<Particle> mutableParticles() { return particles_; }

 private:
  std::vector<Particle> particles_;
  ParticleEmission emission_;
  bool playing_ = false;
};

}  // namespace ws
