/*
 * Gives sorting layers their ids and drawing ranks, and works out the world box of a renderer's
 * mesh. The layer list is one process-wide vector that SetLayers replaces and the lookups scan,
 * while ids come from the name alone. bounds() works through GetMesh(), so the box covers
 * whichever mesh the concrete renderer supplies.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <limits>

#include "engine/Material.h"
#include "engine/Transform.h"

namespace ws {
namespace {
std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}
}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& names) {
  auto& l = Layers();
  l = names;
  if (std::find(l.begin(), l.end(), "Default") == l.end()) l.insert(l.begin(), "Default");
}

// Ids are stable hashes of the name so they survive SetLayers.
int SortingLayer::NameToID(std::string_view name) {
  if (name == "Default") return 0;
  unsigned h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // Dropping the top bit keeps the id non-negative; setting the lowest makes it odd, so no hashed
  // name can get 0, the id of "Default".
  return static_cast<int>(h & 0x7FFFFFFF) | 1;
}

std::string SortingLayer::IDToName(int id) {
  for (const auto& n : Layers())
    if (NameToID(n) == id) return n;
  return "Default";
}

int SortingLayer::GetLayerValueFromID(int id) {
  const auto& l = Layers();
  const auto def = std::find(l.begin(), l.end(), "Default") - l.begin();
  // Ranks count from "Default": with Back, Default, Front listed, def is 1 and the ranks are -1, 0
  // and 1.
  for (size_t i = 0; i < l.size(); ++i)
    if (NameToID(l[i]) == id) return static_cast<int>(i) - static_cast<int>(def);
  return 0;
}

Renderer::~Renderer() = default;

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  // Into the block already held, whose buffers fit: some callers set one every frame.
  if (block_)
    *block_ = block;
  else
    block_ = std::make_unique<MaterialPropertyBlock>(block);
}

const Mesh* MeshRenderer::GetMesh() const {
  const auto* f = GetComponent<MeshFilter>();
  return f && f->mesh ? f->mesh.get() : nullptr;
}

Bounds Renderer::bounds() const {
  const Mesh* mesh = GetMesh();
  if (!mesh || mesh->vertices.empty()) return {.center = transform().position()};
  const Matrix4x4 m = transform().localToWorldMatrix();
  // The corners start inverted, so the first vertex replaces both.
  Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vector3& v : mesh->vertices) {
    const Vector3 w(m * Vector4(v, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {.center = (lo + hi) * 0.5f, .extents = (hi - lo) * 0.5f};
}

}  // namespace ws
