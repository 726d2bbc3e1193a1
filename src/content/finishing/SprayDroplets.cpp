/*
 * Spawns, moves and draws the can's mist. Emit adds droplets at the nozzle, Advance ages, slows
 * and moves them, and LateUpdate builds a quad for each one between the mesh's Begin and End.
 */
#include "content/finishing/SprayDroplets.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"

namespace ws {

void SprayDroplets::Awake() { material = mesh_.Attach(sceneObject(), "spray", material); }

void SprayDroplets::Advance(std::span<SprayDroplet> drops, float dt) {
  for (SprayDroplet& d : drops) {
    d.age += dt;
    // At dt 0.02 this keeps 0.95 of the speed. Past 0.4 seconds the factor would turn negative and
    // send droplets backwards, hence the clamp at zero.
    d.velocity *= std::max(0.0f, 1.0f - 2.5f * dt);  // the air slows the mist
    d.position += d.velocity * dt;
  }
}

void SprayDroplets::Emit(int count, std::vector<SprayDroplet>& into) {
  const Transform& from = nozzle ? nozzle->transform() : transform();
  const Vector3 origin = from.position();
  const Quaternion turn = from.rotation();
  const float spread = std::tan(spreadDegrees * kDeg2Rad);
  for (; count > 0; --count) {
    const float a = Random::Range(0.0f, 2 * kPi);
    // The square root spreads droplets evenly over the cone's disc; a plain random radius would
    // crowd them at the centre.
    const float r = spread * std::sqrt(Random::Range(0.0f, 1.0f));
    const Vector3 dir = glm::normalize(turn * Vector3(r * std::cos(a), r * std::sin(a), 1));
    into.push_back({.position = origin,
                    .velocity = dir * speed * Random::Range(0.7f, 1.2f),
                    .age = Random::Range(0.0f, 0.03f),
                    .scale = Random::Range(0.5f, 1.3f)});
  }
}

void SprayDroplets::LateUpdate() {
  Mesh* mesh = mesh_.Begin();
  if (!mesh) return;
  // The droplets live in world space (this object stays at the world's
  // origin); the quads face the camera's -z.
  for (const SprayDroplet& d : particles()) {
    const float t = d.age / lifetime;
    // Halfway through its life a droplet is 1.75 times its first size, with alpha down to about
    // 0.21.
    const float h = 0.5f * size * d.scale * (1 + 1.5f * t);  // the mist spreads as it flies
    const Color c{1, 1, 1, 0.85f * (1 - t) * (1 - t)};
    const int base = static_cast<int>(mesh->vertices.size());
    for (const Vector2 corner : {Vector2(-h, -h), Vector2(h, -h), Vector2(h, h), Vector2(-h, h)}) {
      mesh->vertices.push_back(d.position + Vector3(corner, 0));
      mesh->colors.push_back(c);
    }
    mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh_.End();
}

}  // namespace ws
