/*
 * Spawns dust along a line about the object's position and lets it drift, slowing, without
 * gravity.
 */
#include "level/DustParticles.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/SceneObject.h"

namespace ws {

void DustParticles::Advance(std::span<Particle> particles, float dt) {
  // Exponential decay makes the slowdown independent of the step: with drag 2, one step of 0.5 s
  // and two of 0.25 s both scale velocity by about 0.37.
  const float slow = std::exp(-drag * dt);
  for (auto& p : particles) {
    p.position += p.velocity * dt;
    p.velocity *= slow;
    p.remainingLifetime -= dt;
  }
}

void DustParticles::Emit(int count, std::vector<Particle>& into) {
  const Vector3 origin = transform().position();
  for (; count > 0; --count) {
    Particle p;
    // One draw sets both place and sideways speed, so dust fans outward: -0.5 starts on the -x
    // side and moves at -0.2 to -0.7.
    const float along = Random::Range(-1.0f, 1.0f);
    p.position = origin + Vector3(along * halfWidth, Random::Range(-0.05f, 0.05f), 0);
    // Thrown out past the sponge's ends and down off the spinning wood.
    p.velocity = {along * Random::Range(0.4f, 1.4f), Random::Range(-1.6f, -0.3f), Random::Range(-0.6f, 0.2f)};
    p.startSize = Random::Range(0.12f, 0.2f);
    p.endSize = p.startSize * Random::Range(2.5f, 4.0f);
    p.lifetime = p.remainingLifetime = lifetime * Random::Range(0.6f, 1.0f);
    into.push_back(p);
  }
}

}  // namespace ws
