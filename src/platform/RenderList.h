#pragma once
// What one camera draws this frame, in drawing order: opaque items first
// (by render queue, then near to far), then blended items by sorting layer
// rank, sorting order, render queue and far to near. Pure CPU, no GL: the
// renderer submits it, the benchmark measures it.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace ws {

class Camera;
class Material;
class Mesh;
class Renderer;
class Scene;

struct DrawItem {
  const Renderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model{1};
  bool blended = false;
  int layerRank = 0;
  int sortingOrder = 0;
  int queue = 0;
  float distance = 0;   // along the camera's forward to the mesh's bounds centre
  uint32_t sequence = 0;  // scene order, the last tie-break
};

class RenderList {
 public:
  // Queues at or above this draw blended whatever their shader.
  static constexpr int kTransparentQueue = 2500;

  // Collects every active, enabled renderer with a mesh and a material on a
  // layer `camera` draws; reuses its storage (no allocation after warm-up).
  void Build(const Scene& scene, const Camera& camera, const Matrix4x4& worldToCamera);
  std::span<const DrawItem> items() const { return items_; }
  // Items [0, opaqueCount) are opaque, the rest blended.
  int opaqueCount() const { return opaque_; }

 private:
  std::vector<DrawItem> items_;
  int opaque_ = 0;
};

}  // namespace ws
