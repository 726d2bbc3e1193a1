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
    // One draw a statement: the operands of + go in the order the compiler
    // likes, and a seed must give the same dust in every build.
    const float rise = Random::Range(0.0f, 0.1f);
    p.position = origin + out * rimRadius * Random::Range(0.85f, 1.05f) + Vector3(0, rise, 0);
    const float lift = Random::Range(0.3f, 1.2f);
    p.velocity = out * Random::Range(1.5f, 4.0f) + Vector3(0, lift, 0);
    p.startSize = puffSize * Random::Range(0.7f, 1.2f);
    p.endSize = p.startSize * Random::Range(2.0f, 3.2f);
    p.lifetime = p.remainingLifetime = lifetime * Random::Range(0.6f, 1.0f);
    into.push_back(p);
  }
}

}  // namespace ws
