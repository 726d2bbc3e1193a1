/*
 * Moves and spawns chips for the ParticleSystem base, and lets callers copy the live ones out,
 * change them and write them back by index.
 */
#include "level/ChipParticles.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/SceneObject.h"

namespace ws {

int ChipParticles::GetParticles(std::span<Particle> out) const {
  const auto live = particles();
  const size_t n = std::min(out.size(), live.size());
  std::copy_n(live.begin(), n, out.begin());
  return static_cast<int>(n);
}

// Entries pair with live particles by index and surplus ones are ignored, so the live count stays
// the same.
void ChipParticles::SetParticles(std::span<const Particle> in) {
  const auto live = mutableParticles();
  const size_t n = std::min(in.size(), live.size());
  std::copy_n(in.begin(), n, live.begin());
}

void ChipParticles::Advance(std::span<Particle> particles, float dt) {
  for (auto& p : particles) {
    // Velocity is updated before position: from rest, with gravity 9.81 and dt 0.1, a chip gains
    // 0.981 and moves 0.0981 in the same step.
    p.velocity += down * (gravity * dt);
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    p.remainingLifetime -= dt;
  }
}

void ChipParticles::Emit(int count, std::vector<Particle>& into) {
  const Vector3 origin = transform().position();
  for (; count > 0; --count) {
    Particle p;
    p.position = origin;
    // Braced: the three draws are taken in order.
    p.velocity = Vector3{Random::Range(-2.0f, 2.0f), Random::Range(0.5f, 3.0f), Random::Range(-1.0f, 1.0f)} * throwSpeed;
    p.angularVelocity = Random::Range(-360.0f, 360.0f);
    p.remainingLifetime = lifetime;
    into.push_back(p);
  }
}

}  // namespace ws
