/*
 * Keeps keywords as a short list without duplicates and reaches the two common properties through
 * the inherited sheet by id.
 */
#include "engine/Material.h"

#include <algorithm>

namespace ws {

void Material::EnableKeyword(std::string_view keyword) {
  // Enabling twice adds nothing, so the order stays that of the first enabling.
  if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  std::erase_if(keywords_, [keyword](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

Texture* Material::mainTexture() const {
  // The name is resolved to its id on the first call only.
  static const int id = Shader::PropertyToID("_MainTex");
  return GetTexture(id);
}

void Material::SetMainTexture(Texture* t) {
  static const int id = Shader::PropertyToID("_MainTex");
  SetTexture(id, t);
}

Color Material::color() const {
  static const int id = Shader::PropertyToID("_Color");
  // HasColor separates an unset colour from one set to any value, black included.
  return HasColor(id) ? GetColor(id) : Color(1, 1, 1, 1);
}

void Material::SetColor(const Color& c) {
  static const int id = Shader::PropertyToID("_Color");
  SetColor(id, c);
}

}  // namespace ws
