#pragma once
// Turns the scene's interface into a UIDrawList: canvases bottom first (by
// sortingOrder), each tree in hierarchy order (parents under children,
// earlier siblings under later ones). An opaque plain image over the whole
// screen marks everything under it hidden.
#include <vector>

#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITree.h"

namespace ws {

class Scene;
class SceneObject;

class UIRenderer {
 public:
  // Rebuilds `out` from `scene` (cleared first); call once per drawn frame,
  // after the frame's Step. The list stays valid until the scene changes.
  void Build(const Scene& scene, UIDrawList& out);

 private:
  void DrawNode(const SceneObject& o, const uitree::NodeState& in, UIDrawList& out);
  std::vector<Canvas*> canvases_;
};

}  // namespace ws
