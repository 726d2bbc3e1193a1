#pragma once
// The interface's tree walks shared by drawing and touch routing: canvases
// in drawing order, and the state a subtree inherits from above it.
#include <vector>

#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

namespace ws {

class Scene;
class Canvas;
class SceneObject;

namespace uitree {

// What a node inherits from its ancestors.
struct NodeState {
  Rect parentRect;                 // the parent's local rectangle
  Affine2D parentToScreen{1.0f};   // the parent's local units -> screen pixels
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
  bool clipped = false;
  Rect clip;                       // screen pixels
};

// The drawing layers of `scene` (root canvases and nested ones that sort
// themselves) that are active, bottom first: by sortingOrder, then in the
// order they were enabled.
void SortedCanvases(const Scene& scene, std::vector<Canvas*>& out);
// The state a layer's root object starts from.
NodeState RootState(const Canvas& canvas);
// The node's own rectangle and local -> screen map under `inherited`.
void NodeGeometry(const SceneObject& o, const NodeState& inherited, Rect& rect, Affine2D& toScreen);
// The state children of the node inherit (groups, masks applied).
NodeState ChildState(const SceneObject& o, const NodeState& inherited, const Rect& rect, const Affine2D& toScreen);
// A nested canvas drawn as its own layer (skipped by its parent's walk).
bool IsSeparateLayer(const SceneObject& o);
// Screen bounding box of a local rectangle.
Rect ScreenBounds(const Affine2D& toScreen, const Rect& r);
Rect Intersect(const Rect& a, const Rect& b);
// Screen pixels per local unit (mean of the axes).
float PixelsPerUnit(const Affine2D& m);

}  // namespace uitree
}  // namespace ws
