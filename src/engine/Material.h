#pragma once
// A shader by name, its enabled keywords, its properties and a render queue.
// The CPU passes (see Graphics) and the GL renderer both read it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/MaterialPropertyBlock.h"
#include "engine/PropertySheet.h"
#include "engine/Shader.h"

namespace ws {

class Material : public PropertySheet {
 public:
  // The queue the shader would choose: opaque geometry.
  static constexpr int kGeometryQueue = 2000;
  // Blended things (particles, droplets) draw after every opaque one.
  static constexpr int kTransparentQueue = 3000;

  explicit Material(std::string shaderName = {}) : shaderName(std::move(shaderName)) {}
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;
  // The key Graphics looks the CPU shader up by, and the GL renderer its program.
  std::string shaderName;
  // Draw order; lower queues draw first.
  int renderQueue = kGeometryQueue;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // In the order they were enabled.
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }

  // "_MainTex" and "_Color", the two properties most code touches.
  Texture* mainTexture() const;
  void SetMainTexture(Texture* t);
  // Unset "_Color" reads as opaque white.
  Color color() const;
  using PropertySheet::SetColor;
  void SetColor(const Color& c);

 private:
  std::vector<std::string> keywords_;
};

}  // namespace ws
