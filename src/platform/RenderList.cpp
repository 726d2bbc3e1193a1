/*
 * Turns a scene into a sorted list of draws for one camera. Build() filters objects and renderers,
 * adds one item per material, splits opaque from blended items and sorts each part by its own
 * rule. The items point to the scene's renderers, meshes and materials without owning them, so the
 * list must not be used after those are gone.
 */
#include "platform/RenderList.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/GLShaderLibrary.h"

namespace ws {

void RenderList::Build(const Scene& scene, const Camera& camera, const Matrix4x4& worldToCamera) {
  items_.clear();
  uint32_t seq = 0;
  // A walk over the objects rather than FindObjectsOfType: that one builds a
  // new vector every call, and this runs every frame.
  for (const auto& obj : scene.objects()) {
    const SceneObject& o = *obj;
    // The layer range is checked first, as it serves as a shift count below.
    if (o.IsDestroying() || o.layer < 0 || o.layer > 31) continue;
    if (!((camera.cullingMask >> o.layer) & 1u)) continue;
    bool checkedActive = false;
    for (const auto& comp : o.components()) {
      const auto* r = dynamic_cast<const Renderer*>(comp.get());
      if (!r || r->IsDestroying() || !r->enabled()) continue;
      // Asked once per object, and only when it has an enabled renderer; an inactive object ends
      // the loop over its components.
      if (!checkedActive) {
        if (!o.activeInHierarchy()) break;
        checkedActive = true;
      }
      const Mesh* mesh = r->GetMesh();
      if (!mesh || mesh->triangles.empty()) continue;
      const Matrix4x4 model = o.transform().localToWorldMatrix();
      const Vector3 centre = Vector3(model * Vector4(mesh->bounds.center, 1));
      // The camera looks along -z, so a centre at z = -5 has distance 5.
      const float distance = -(worldToCamera * Vector4(centre, 1)).z;
      const int rank = SortingLayer::GetLayerValueFromID(r->sortingLayerID);
      // Extra materials draw the mesh again, one pass each.
      for (const auto& m : r->materials) {
        if (!m) continue;
        DrawItem& d = items_.emplace_back();
        d.renderer = r;
        d.mesh = mesh;
        d.material = m.get();
        d.model = model;
        d.blended = m->renderQueue >= kTransparentQueue || GLShaderLibrary::Blends(m->shaderName);
        d.layerRank = rank;
        d.sortingOrder = r->sortingOrder;
        d.queue = m->renderQueue;
        d.distance = distance;
        d.sequence = seq++;
      }
    }
  }
  // Partitioning may reorder items, as may std::sort, so the sequence number restores scene order
  // among ties.
  auto mid = std::partition(items_.begin(), items_.end(), [](const DrawItem& d) { return !d.blended; });
  opaque_ = static_cast<int>(mid - items_.begin());
  // Near items first lets the depth test reject what they hide.
  std::sort(items_.begin(), mid, [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.sequence < b.sequence;
  });
  // Within equal layer, order and queue, far items come first, so nearer ones blend over them.
  std::sort(mid, items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layerRank != b.layerRank) return a.layerRank < b.layerRank;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.sequence < b.sequence;
  });
}

}  // namespace ws
