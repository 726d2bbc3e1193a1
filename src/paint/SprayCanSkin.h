#pragma once
// The spray can's label: a small texture filled with the chosen colour or
// with a gradient's colour keys from left to right, shown by the can's label
// material. Redrawn only when the colour changes.
#include <memory>

#include "engine/Component.h"
#include "engine/Gradient.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"

namespace ws {

class Material;

class SprayCanSkin : public Component {
 public:
  // Side of the label texture, texels.
  static constexpr int kLabelSize = 64;

  // Draws the strip ("Woodshop/VertexColor": vertices already in -1..1).
  std::shared_ptr<Material> material;
  // The can's label material; its "_MainTex" becomes the label texture.
  std::shared_ptr<Material> skinMaterial;
  // 64 x 64, no depth buffer; made on first use.
  std::unique_ptr<RenderTexture> renderTexture;
  std::shared_ptr<Mesh> mesh;
  bool initialized = false;

  // The gradient's colour keys left to right, blended between keys (its alpha keys play no part).
  void GenerateTexture(const Gradient& gradient);
  // One colour all over.
  void GenerateTexture(const Color& color);

 private:
  void Initialize();
};

}  // namespace ws
