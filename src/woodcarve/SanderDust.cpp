#include "woodcarve/SanderDust.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/SceneObject.h"

namespace ws {

void SanderDust::Emit(int count, std::vector<Particle>& into) {
  const Vector3 origin = transform().position();
  for (; count > 0; --count) {
    Particle p;
    const float a = Random::Range(0.0f, 6.2831853f);
    const Vector3 out(std::cos(a), 0, std::sin(a));
    p.position = origin + out * rimRadius * Random::Range(0.85f, 1.05f) + Vector3(0, Random::Range(0.0f, 0.1f), 0);
    p.velocity = out * Random::Range(1.5f, 4.0f) + Vector3(0, Random::Range(0.3f, 1.2f), 0);
    p.startSize = puffSize * Random::Range(0.7f, 1.2f);
    p.endSize = p.startSize * Random::Range(2.0f, 3.2f);
    p.lifetime = p.remainingLifetime = lifetime * Random::Range(0.6f, 1.0f);
    into.push_back(p);
  }
}

}  // namespace ws
