#include "content/ChipParticleRenderer.h"

#include <cmath>

#include "engine/Material.h"
#include "engine/Renderer.h"

namespace ws {

namespace {

// The share of the picture one flake shows, along and across the grain.
constexpr float kStripLength = 0.12f;
constexpr float kStripWidth = 0.04f;

}  // namespace

void ChipParticleRenderer::Awake() {
  mesh_ = std::make_shared<Mesh>();
  sceneObject().AddComponent<MeshFilter>().mesh = mesh_;
  auto material = std::make_shared<Material>("Woodshop/Particle");
  material->name = "chips";
  material->renderQueue = Material::kTransparentQueue;
  sceneObject().AddComponent<MeshRenderer>().SetMaterial(material);
}

void ChipParticleRenderer::LateUpdate() {
  vertices_.clear();
  colors_.clear();
  uvs_.clear();
  triangles_.clear();
  const auto* renderer = GetComponent<MeshRenderer>();
  const bool pictured = renderer && renderer->material() && renderer->material()->mainTexture();
  const Color tint = pictured ? Color(1) : color;
  if (particles) {
    scratch_.resize(static_cast<size_t>(particles->particleCount()));
    const int n = particles->GetParticles(scratch_);
    for (int i = 0; i < n; ++i) {
      const auto& p = scratch_[static_cast<size_t>(i)];
      const float a = p.rotation * kDeg2Rad;
      // A flake a little longer than wide, shaded by its index so the pile reads as many chips.
      const Vector3 u(std::cos(a) * size, std::sin(a) * size, 0);
      const Vector3 v(-std::sin(a) * size * 0.45f, std::cos(a) * size * 0.45f, 0);
      const float shade = 0.82f + 0.18f * static_cast<float>((i * 7) % 5) / 4.0f;
      const Color c{tint.r * shade, tint.g * shade, tint.b * shade, 1};
      // A strip along the grain (the picture's u runs along the log), at a
      // place of its own: golden-ratio steps spread the flakes over the picture.
      const float u0 = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) * (1 - kStripLength);
      const float v0 = std::fmod(static_cast<float>(i) * 0.381966f, 1.0f) * (1 - kStripWidth);
      const int base = static_cast<int>(vertices_.size());
      const Vector3 at = p.position + offset;
      const Vector3 corners[] = {at - u - v, at + u - v, at + u + v, at - u + v};
      const Vector2 texels[] = {{u0, v0}, {u0 + kStripLength, v0}, {u0 + kStripLength, v0 + kStripWidth},
                                {u0, v0 + kStripWidth}};
      for (int k = 0; k < 4; ++k) {
        vertices_.push_back(corners[k]);
        colors_.push_back(c);
        uvs_.push_back(texels[k]);
      }
      triangles_.insert(triangles_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  mesh_->vertices = vertices_;
  mesh_->colors = colors_;
  mesh_->uv = uvs_;
  mesh_->triangles = triangles_;
  mesh_->RecalculateBounds();
  mesh_->MarkChanged();
}

}  // namespace ws
