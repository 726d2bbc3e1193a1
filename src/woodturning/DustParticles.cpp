/*
 * Moves, slows and ages the live puffs each frame, then adds new ones while playing. After Stop
 * the existing puffs drift on until their lifetime runs out.
 */
#include "woodturning/DustParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace ws {

void DustParticles::Update() {
  const float dt = Time::deltaTime;
  // Exponential decay does not depend on the frame length: two half steps multiply to the same
  // factor as one whole step.
  const float slow = std::exp(-drag * dt);
  for (auto& p : particles_) {
    p.position += p.velocity * dt;
    p.velocity *= slow;
    p.remainingLifetime -= dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
  if (!playing_) {
    emission_.Reset();
    return;
  }
  if (particles_.capacity() < static_cast<size_t>(maxParticles)) particles_.reserve(static_cast<size_t>(maxParticles));
  const Vector3 origin = transform().position();
  for (int n = emission_.Take(emissionRate, dt, maxParticles - particleCount()); n > 0; --n) {
    Particle p;
    // One draw sets both place and sideways speed, so puffs born left of the centre drift left.
    const float along = Random::Range(-1.0f, 1.0f);
    p.position = origin + Vector3(along * halfWidth, Random::Range(-0.05f, 0.05f), 0);
    // Thrown out past the sponge's ends and down off the spinning wood.
    p.velocity = {along * Random::Range(0.4f, 1.4f), Random::Range(-1.6f, -0.3f), Random::Range(-0.6f, 0.2f)};
    p.startSize = Random::Range(0.12f, 0.2f);
    p.endSize = p.startSize * Random::Range(2.5f, 4.0f);
    p.lifetime = p.remainingLifetime = lifetime * Random::Range(0.6f, 1.0f);
    particles_.push_back(p);
  }
}

}  // namespace ws
