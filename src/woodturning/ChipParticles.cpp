/*
 * Moves and ages the live chips each frame, removes the expired ones, then spawns new ones while
 * playing. Stop only ends the spawning, so chips in the air fly on until their lifetime runs out,
 * whereas Clear removes them at once.
 */
#include "woodturning/ChipParticles.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace ws {

int ChipParticles::GetParticles(std::span<Particle> out) const {
  const size_t n = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), n, out.begin());
  return static_cast<int>(n);
}

void ChipParticles::SetParticles(std::span<const Particle> in) {
  // Entries beyond the live count are ignored, and chips beyond in.size() keep their state.
  const size_t n = std::min(in.size(), particles_.size());
  std::copy_n(in.begin(), n, particles_.begin());
}

void ChipParticles::Clear() {
  playing_ = false;
  emission_.Reset();
  particles_.clear();
}

void ChipParticles::Update() {
  const float dt = Time::deltaTime;
  for (auto& p : particles_) {
    p.velocity.z += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    p.remainingLifetime -= dt;
  }
  // Expired chips go before the spawning, so their places count as free room under maxParticles in
  // the same frame.
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
  if (!playing_) {
    emission_.Reset();
    return;
  }
  if (particles_.capacity() < static_cast<size_t>(maxParticles)) particles_.reserve(static_cast<size_t>(maxParticles));
  const Vector3 origin = transform().position();
  for (int n = emission_.Take(emissionRate, dt, maxParticles - particleCount()); n > 0; --n) {
    Particle p;
    p.position = origin;
    p.velocity = {Random::Range(-2.0f, 2.0f), Random::Range(0.5f, 3.0f), Random::Range(-1.0f, 1.0f)};
    p.angularVelocity = Random::Range(-360.0f, 360.0f);
    p.remainingLifetime = lifetime;
    particles_.push_back(p);
  }
}

}  // namespace ws
