#pragma once
// What the renderer draws: a mesh with materials, on a sorting layer.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/MaterialPropertyBlock.h"
#include "engine/Mesh.h"

namespace ws {

class Material;

// Named sorting layers, drawn in the order they are listed.
class SortingLayer {
 public:
  // Replaces the list ("Default" is always there, first unless listed).
  static void SetLayers(const std::vector<std::string>& names);
  static int NameToID(std::string_view name);
  static std::string IDToName(int id);
  // Drawing rank of a layer id (0 for unknown ids).
  static int GetLayerValueFromID(int id);
};

class Renderer : public Component {
 public:
  ~Renderer() override;
  std::vector<std::shared_ptr<Material>> materials;
  int sortingLayerID = 0;
  int sortingOrder = 0;
  bool castShadows = false;

  std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials[0]; }
  void SetMaterial(std::shared_ptr<Material> m);
  std::string sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
  void SetSortingLayerName(std::string_view n) { sortingLayerID = SortingLayer::NameToID(n); }

  // Per-renderer property overrides; nullptr when none.
  const MaterialPropertyBlock* GetPropertyBlock() const { return block_.get(); }
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  // The mesh drawn this frame (nullptr draws nothing).
  virtual const Mesh* GetMesh() const = 0;
  // World box around the mesh's vertices as placed now: tight, so a part
  // turning about its own axis keeps the size it shows. An empty box at the
  // Transform without a mesh.
  Bounds bounds() const;

 private:
  std::unique_ptr<MaterialPropertyBlock> block_;
};

// Holds the mesh a MeshRenderer draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
 public:
  const Mesh* GetMesh() const override;
};

}  // namespace ws
