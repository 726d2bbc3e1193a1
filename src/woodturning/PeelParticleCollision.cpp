/*
 * Stops chips that have passed the floor plane, by copying each system's particles out and back.
 */
#include "woodturning/PeelParticleCollision.h"

#include <span>

namespace ws {

void PeelParticleCollision::Update() {
  if (buffer_.size() != static_cast<size_t>(maxParticles)) buffer_.resize(static_cast<size_t>(std::max(maxParticles, 0)));
  for (auto& system : particleSystems) {
    if (!system) continue;
    const int n = system->GetParticles(buffer_);
    for (int i = 0; i < n; ++i) {
      auto& p = buffer_[static_cast<size_t>(i)];
      if (p.position.z > boundZ) {
        p.position.z = boundZ;
        p.velocity = Vector3(0);
        p.angularVelocity = 0;
      }
    }
    // Only the first n entries belong to this system; those after them may be left over from the
    // previous one.
    system->SetParticles(std::span<const ChipParticles::Particle>(buffer_.data(), static_cast<size_t>(n)));
  }
}

}  // namespace ws
