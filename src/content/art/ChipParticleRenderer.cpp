#include "content/art/ChipParticleRenderer.h"

#include <cmath>

#include "engine/Material.h"
#include "engine/Renderer.h"

namespace ws {

namespace {

// The share of the picture one flake shows, along and across the grain.
constexpr float kStripLength = 0.12f;
constexpr float kStripWidth = 0.04f;

}  // namespace

void ChipParticleRenderer::Awake() { mesh_.Attach(sceneObject(), "chips"); }

void ChipParticleRenderer::LateUpdate() {
  Mesh* mesh = mesh_.Begin();
  if (!mesh) return;
  const auto* renderer = GetComponent<MeshRenderer>();
  const bool pictured = renderer && renderer->material() && renderer->material()->mainTexture();
  const Color tint = pictured ? Color(1) : color;
  if (particles) {
    const auto chips = particles->particles();
    for (int i = 0; i < static_cast<int>(chips.size()); ++i) {
      const auto& p = chips[static_cast<size_t>(i)];
      const float a = p.rotation * kDeg2Rad;
      // A flake a little longer than wide, shaded by its index so the pile reads as many chips.
      const Vector3 u = turn * Vector3(std::cos(a) * size, std::sin(a) * size, 0);
      const Vector3 v = turn * Vector3(-std::sin(a) * size * 0.45f, std::cos(a) * size * 0.45f, 0);
      const float shade = 0.82f + 0.18f * static_cast<float>((i * 7) % 5) / 4.0f;
      const Color c{tint.r * shade, tint.g * shade, tint.b * shade, 1};
      // A strip along the grain (the picture's u runs along the log), at a
      // place of its own: golden-ratio steps spread the flakes over the picture.
      const float u0 = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) * (1 - kStripLength);
      const float v0 = std::fmod(static_cast<float>(i) * 0.381966f, 1.0f) * (1 - kStripWidth);
      const int base = static_cast<int>(mesh->vertices.size());
      const Vector3 at = p.position + offset;
      const Vector3 corners[] = {at - u - v, at + u - v, at + u + v, at - u + v};
      const Vector2 texels[] = {{u0, v0}, {u0 + kStripLength, v0}, {u0 + kStripLength, v0 + kStripWidth},
                                {u0, v0 + kStripWidth}};
      for (int k = 0; k < 4; ++k) {
        mesh->vertices.push_back(corners[k]);
        mesh->colors.push_back(c);
        mesh->uv.push_back(texels[k]);
      }
      mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  mesh_.End();
}

}  // namespace ws
