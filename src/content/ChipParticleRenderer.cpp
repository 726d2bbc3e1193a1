#include "content/ChipParticleRenderer.h"

#include <cmath>

#include "engine/Material.h"
#include "engine/Renderer.h"

namespace ws {

void ChipParticleRenderer::Awake() {
  mesh_ = std::make_shared<Mesh>();
  sceneObject().AddComponent<MeshFilter>().mesh = mesh_;
  auto material = std::make_shared<Material>("Woodshop/Particle");
  material->name = "chips";
  material->renderQueue = 3000;
  sceneObject().AddComponent<MeshRenderer>().SetMaterial(material);
}

void ChipParticleRenderer::LateUpdate() {
  vertices_.clear();
  colors_.clear();
  triangles_.clear();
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
      const Color c{color.r * shade, color.g * shade, color.b * shade, 1};
      const int base = static_cast<int>(vertices_.size());
      const Vector3 at = p.position + offset;
      for (const Vector3& corner : {at - u - v, at + u - v, at + u + v, at - u + v}) {
        vertices_.push_back(corner);
        colors_.push_back(c);
      }
      triangles_.insert(triangles_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  mesh_->vertices = vertices_;
  mesh_->colors = colors_;
  mesh_->triangles = triangles_;
  mesh_->RecalculateBounds();
  mesh_->MarkChanged();
}

}  // namespace ws
