/*
 * Turns a gradient's colour keys into a strip of vertex-coloured quads and draws it into the label
 * texture, so interpolation between vertices does the blending. A single colour takes the same
 * path as a gradient with two equal keys.
 */
#include "paint/SprayCanSkin.h"

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Material.h"

namespace ws {

void SprayCanSkin::Initialize() {
  if (initialized) return;
  renderTexture = std::make_unique<RenderTexture>(kLabelSize, kLabelSize, 0);
  mesh = std::make_shared<Mesh>();
  // Bound only on the first call, so skinMaterial has to be set before then.
  if (skinMaterial) skinMaterial->SetMainTexture(renderTexture.get());
  initialized = true;
}

void SprayCanSkin::GenerateTexture(const Gradient& gradient) {
  Initialize();
  if (!material) {
    log::warn("SprayCanSkin: no label material; the label keeps its last colour");
    return;
  }
  mesh->Clear();
  const auto& keys = gradient.colorKeys;
  for (size_t j = 0; j < keys.size(); ++j) {
    const float x = 2 * keys[j].time - 1;
    const Color c{keys[j].color.r, keys[j].color.g, keys[j].color.b, 1};
    mesh->vertices.insert(mesh->vertices.end(), {Vector3(x, -1, 0), Vector3(x, 1, 0)});
    mesh->colors.insert(mesh->colors.end(), {c, c});
    if (j == 0) continue;
    const int a = 2 * static_cast<int>(j);
    // Key j owns vertices 2j (bottom) and 2j + 1 (top). For j = 1, a is 2 and the triangles 0, 1,
    // 2 and 1, 3, 2 fill the quad back to key 0.
    mesh->triangles.insert(mesh->triangles.end(), {a - 2, a - 1, a, a - 1, a + 1, a});
  }
  mesh->MarkChanged();
  RenderTexture* previous = Graphics::GetRenderTarget();
  Graphics::SetRenderTarget(renderTexture.get());
  Graphics::DrawMeshNow(*mesh, Matrix4x4(1), *material, 0);
  Graphics::SetRenderTarget(previous);
  renderTexture->MarkChanged();
}

void SprayCanSkin::GenerateTexture(const Color& color) {
  Gradient g;
  g.colorKeys = {{color, 0}, {color, 1}};
  GenerateTexture(g);
}

}  // namespace ws
