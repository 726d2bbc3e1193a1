/*
 * Stores shader properties as short lists of id and value pairs, one list per kind. Setters and
 * merging go through Put, which keeps at most one entry per id in a list; getters and the Has
 * methods go through Find. Calls by name turn the name into an id and then take the same path. The
 * lists are independent, so one id can hold a float and a texture at once.
 */
#include "engine/PropertySheet.h"

#include "engine/Shader.h"

namespace ws {

namespace {
// A handful of properties per material: a linear scan beats a map.
template <class T>
void Put(std::vector<std::pair<int, T>>& slots, int id, const T& v) {
  // Overwriting in place keeps ids unique within a list, which lets Find stop at its first match.
  for (auto& [key, value] : slots)
    if (key == id) {
      value = v;
      return;
    }
  slots.emplace_back(id, v);
}
template <class T>
const T* Find(const std::vector<std::pair<int, T>>& slots, int id) {
  // The result points into the list and goes stale once a Put makes the list grow, so the getters
  // copy the value out at once.
  for (const auto& [key, value] : slots)
    if (key == id) return &value;
  return nullptr;
}
template <class T>
void Merge(std::vector<std::pair<int, T>>& into, const std::vector<std::pair<int, T>>& from) {
  // Ids found only in the target stay: {1: 0.5, 2: 1} merged with {2: 3} gives {1: 0.5, 2: 3}.
  // Merging a list into itself changes nothing, since each id is found and nothing is appended.
  for (const auto& [key, value] : from) Put(into, key, value);
}
}  // namespace

void PropertySheet::SetFloat(int id, float v) { Put(floats_, id, v); }
void PropertySheet::SetInt(int id, int v) { Put(ints_, id, v); }
void PropertySheet::SetColor(int id, const Color& v) { Put(vectors_, id, v); }
void PropertySheet::SetVector(int id, const Vector4& v) { Put(vectors_, id, v); }
void PropertySheet::SetTexture(int id, Texture* v) { Put(textures_, id, v); }
void PropertySheet::SetMatrix(int id, const Matrix4x4& v) { Put(matrices_, id, v); }

void PropertySheet::SetFloat(std::string_view n, float v) { SetFloat(Shader::PropertyToID(n), v); }
void PropertySheet::SetInt(std::string_view n, int v) { SetInt(Shader::PropertyToID(n), v); }
void PropertySheet::SetColor(std::string_view n, const Color& v) { SetColor(Shader::PropertyToID(n), v); }
void PropertySheet::SetVector(std::string_view n, const Vector4& v) { SetVector(Shader::PropertyToID(n), v); }
void PropertySheet::SetTexture(std::string_view n, Texture* v) { SetTexture(Shader::PropertyToID(n), v); }
void PropertySheet::SetMatrix(std::string_view n, const Matrix4x4& v) { SetMatrix(Shader::PropertyToID(n), v); }

// Searches floats alone: a number stored with SetInt reads as 0 here.
float PropertySheet::GetFloat(int id) const {
  const float* v = Find(floats_, id);
  return v ? *v : 0.0f;
}
int PropertySheet::GetInt(int id) const {
  const int* v = Find(ints_, id);
  return v ? *v : 0;
}
Color PropertySheet::GetColor(int id) const {
  const Vector4* v = Find(vectors_, id);
  return v ? *v : Color(0, 0, 0, 0);
}
Vector4 PropertySheet::GetVector(int id) const {
  const Vector4* v = Find(vectors_, id);
  return v ? *v : Vector4(0);
}
Texture* PropertySheet::GetTexture(int id) const {
  // The list holds pointers, hence the pointer to a pointer. A texture set to nullptr reads like
  // an unset one, and only HasTexture tells them apart.
  Texture* const* v = Find(textures_, id);
  return v ? *v : nullptr;
}
Matrix4x4 PropertySheet::GetMatrix(int id) const {
  const Matrix4x4* v = Find(matrices_, id);
  return v ? *v : Matrix4x4(1.0f);
}

bool PropertySheet::HasFloat(int id) const { return Find(floats_, id) != nullptr; }
bool PropertySheet::HasInt(int id) const { return Find(ints_, id) != nullptr; }
bool PropertySheet::HasColor(int id) const { return Find(vectors_, id) != nullptr; }
bool PropertySheet::HasVector(int id) const { return Find(vectors_, id) != nullptr; }
bool PropertySheet::HasTexture(int id) const { return Find(textures_, id) != nullptr; }
bool PropertySheet::HasMatrix(int id) const { return Find(matrices_, id) != nullptr; }
bool PropertySheet::HasProperty(int id) const {
  // HasColor is not needed here, as it searches the same list as HasVector.
  return HasFloat(id) || HasInt(id) || HasVector(id) || HasTexture(id) || HasMatrix(id);
}

bool PropertySheet::IsEmpty() const {
  return floats_.empty() && ints_.empty() && vectors_.empty() && textures_.empty() &&
         matrices_.empty();
}

void PropertySheet::Clear() {
  floats_.clear();
  ints_.clear();
  vectors_.clear();
  textures_.clear();
  matrices_.clear();
}

void PropertySheet::MergeFrom(const PropertySheet& other) {
  Merge(floats_, other.floats_);
  Merge(ints_, other.ints_);
  Merge(vectors_, other.vectors_);
  Merge(textures_, other.textures_);
  Merge(matrices_, other.matrices_);
}

}  // namespace ws
