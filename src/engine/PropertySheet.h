#pragma once
// Shader properties by id: floats, ints, colours, vectors, textures and
// matrices. Materials and per-renderer property blocks both hold one.
// Textures are not owned: whoever binds one keeps it alive while bound.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace ws {

class Texture;

class PropertySheet {
 public:
  void SetFloat(int id, float v);
  void SetInt(int id, int v);
  void SetColor(int id, const Color& v);
  void SetVector(int id, const Vector4& v);
  void SetTexture(int id, Texture* v);
  void SetMatrix(int id, const Matrix4x4& v);
  // The same by name (looked up through Shader::PropertyToID).
  void SetFloat(std::string_view name, float v);
  void SetInt(std::string_view name, int v);
  void SetColor(std::string_view name, const Color& v);
  void SetVector(std::string_view name, const Vector4& v);
  void SetTexture(std::string_view name, Texture* v);
  void SetMatrix(std::string_view name, const Matrix4x4& v);

  // Unset properties read as 0, black, zero vector, nullptr and identity.
  float GetFloat(int id) const;
  int GetInt(int id) const;
  Color GetColor(int id) const;
  Vector4 GetVector(int id) const;
  Texture* GetTexture(int id) const;
  Matrix4x4 GetMatrix(int id) const;

  bool HasFloat(int id) const;
  bool HasInt(int id) const;
  bool HasColor(int id) const;
  bool HasVector(int id) const;
  bool HasTexture(int id) const;
  bool HasMatrix(int id) const;
  // Set under any of the kinds.
  bool HasProperty(int id) const;
  bool IsEmpty() const;
  void Clear();

  // Copies every property of `other` over this sheet's (overrides win).
  void MergeFrom(const PropertySheet& other);

 private:
  template <class T>
  using Slots = std::vector<std::pair<int, T>>;
  Slots<float> floats_;
  Slots<int> ints_;
  // Colours and vectors are one kind, as on the GPU: either setter fills it.
  Slots<Vector4> vectors_;
  Slots<Texture*> textures_;
  Slots<Matrix4x4> matrices_;
};

}  // namespace ws
