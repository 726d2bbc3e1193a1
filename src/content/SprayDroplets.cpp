/*
 * Simulates the can's mist on the CPU and rebuilds one shared mesh from it each frame. Update
 * ages, slows and moves the living droplets, drops the expired ones, then adds new ones at the
 * nozzle while playing; LateUpdate turns what is left into quads. Awake has to run first, since it
 * creates the mesh that LateUpdate writes to and the MeshFilter shows.
 */
#include "content/SprayDroplets.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace ws {

void SprayDroplets::Awake() {
  mesh_ = std::make_shared<Mesh>();
  sceneObject().AddComponent<MeshFilter>().mesh = mesh_;
  // A material set beforehand is kept, and only its render queue is changed.
  if (!material) {
    material = std::make_shared<Material>("Woodshop/Particle");
    material->name = "spray";
  }
  material->renderQueue = Material::kTransparentQueue;
  sceneObject().AddComponent<MeshRenderer>().SetMaterial(material);
  drops_.reserve(static_cast<size_t>(maxParticles));
}

void SprayDroplets::Update() {
  const float dt = Time::deltaTime;
  for (Drop& d : drops_) {
    d.age += dt;
    // At dt = 0.1 a droplet keeps 75% of its velocity. From dt = 0.4 on, the clamp stops it dead;
    // without it the factor would turn negative and throw the droplet backwards.
    d.velocity *= std::max(0.0f, 1.0f - 2.5f * dt);  // the air slows the mist
    d.position += d.velocity * dt;
  }
  std::erase_if(drops_, [this](const Drop& d) { return d.age >= lifetime; });
  // Stopping ends only the emission: droplets in flight were already moved above and fade out by
  // themselves.
  if (!playing_) {
    emission_.Reset();
    return;
  }
  const Transform& from = nozzle ? nozzle->transform() : transform();
  const Vector3 origin = from.position();
  const Quaternion turn = from.rotation();
  const float spread = std::tan(spreadDegrees * kDeg2Rad);
  for (int n = emission_.Take(emissionRate, dt, maxParticles - particleCount()); n > 0; --n) {
    const float a = Random::Range(0.0f, 2 * kPi);
    // The square root spreads the droplets evenly over the cone's disc: a quarter of them fall
    // within half the radius, which is a quarter of the area. Without it they would crowd the
    // axis.
    const float r = spread * std::sqrt(Random::Range(0.0f, 1.0f));
    const Vector3 dir = glm::normalize(turn * Vector3(r * std::cos(a), r * std::sin(a), 1));
    drops_.push_back({.position = origin,
                      .velocity = dir * speed * Random::Range(0.7f, 1.2f),
                      .age = Random::Range(0.0f, 0.03f),
                      .scale = Random::Range(0.5f, 1.3f)});
  }
}

void SprayDroplets::LateUpdate() {
  mesh_->vertices.clear();
  mesh_->colors.clear();
  mesh_->triangles.clear();
  // The droplets live in world space (this object stays at the world's
  // origin); the quads face the camera's -z.
  for (const Drop& d : drops_) {
    const float t = d.age / lifetime;
    const float h = 0.5f * size * d.scale * (1 + 1.5f * t);  // the mist spreads as it flies
    const Color c{1, 1, 1, 0.85f * (1 - t) * (1 - t)};
    // Taken before the corners are pushed, so the six indices below refer to this droplet's own
    // four vertices.
    const int base = static_cast<int>(mesh_->vertices.size());
    for (const Vector2 corner : {Vector2(-h, -h), Vector2(h, -h), Vector2(h, h), Vector2(-h, h)}) {
      mesh_->vertices.push_back(d.position + Vector3(corner, 0));
      mesh_->colors.push_back(c);
    }
    mesh_->triangles.insert(mesh_->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh_->RecalculateBounds();
  mesh_->MarkChanged();
}

}  // namespace ws
