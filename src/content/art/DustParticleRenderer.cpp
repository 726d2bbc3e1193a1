#include "content/art/DustParticleRenderer.h"

#include <array>
#include <cmath>

#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"

namespace ws {

namespace {

constexpr int kRim = 10;

// The rim's directions once: a puff is a centre and kRim points round it.
const std::array<Vector2, kRim>& Rim() {
  static const std::array<Vector2, kRim> rim = [] {
    std::array<Vector2, kRim> r{};
    for (int k = 0; k < kRim; ++k) {
      const float a = 2 * kPi * static_cast<float>(k) / kRim;
      r[static_cast<size_t>(k)] = {std::cos(a), std::sin(a)};
    }
    return r;
  }();
  return rim;
}

}  // namespace

void DustParticleRenderer::Awake() { mesh_.Attach(sceneObject(), "dust"); }

void DustParticleRenderer::LateUpdate() {
  Mesh* mesh = mesh_.Begin();
  if (!mesh) return;
  // A hidden sponge's dust is frozen, not gone: it is not drawn.
  if (particles && particles->sceneObject().activeInHierarchy()) {
    for (const DustParticles::Particle& p : particles->particles()) {
      const float age = p.Age01();
      const float radius = 0.5f * (p.startSize + (p.endSize - p.startSize) * std::sqrt(age));
      // Quick to appear, slow to fade.
      const float alpha = opacity * std::min(1.0f, age * 8.0f) * (1.0f - age) * (1.0f - age);
      const int centre = static_cast<int>(mesh->vertices.size());
      const Vector3 at = p.position + offset;
      mesh->vertices.push_back(at);
      mesh->colors.push_back({color.r, color.g, color.b, alpha});
      for (const Vector2& d : Rim()) {
        mesh->vertices.push_back(at + (planeX * d.x + planeY * d.y) * radius);
        mesh->colors.push_back({color.r, color.g, color.b, 0});
      }
      for (int k = 0; k < kRim; ++k)
        mesh->triangles.insert(mesh->triangles.end(), {centre, centre + 1 + k, centre + 1 + (k + 1) % kRim});
    }
  }
  mesh_.End();
}

}  // namespace ws
