/*
 * Computes canvas order and the state passed down an interface tree. A walk starts from RootState
 * for each sorted canvas, calls NodeGeometry for a node's rectangle and map, feeds both to
 * ChildState, and passes the result on to the children. Clip rectangles shrink by intersection on
 * the way down.
 */
#include "engine/ui/UITree.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace ws::uitree {

void SortedCanvases(const Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : Canvas::EnabledCanvases())
    if (&c->scene() == &scene && c->isActiveAndEnabled() && c->isSortingRoot()) out.push_back(c);
  // In order, ties as found: an insertion sort, since std::stable_sort takes a scratch buffer
  // from the heap every frame, and there are only a few canvases.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j) std::swap(out[j], out[j - 1]);
}

Rect ScreenBounds(const Affine2D& m, const Rect& r) {
  // All four corners are needed since the map may rotate: a unit square turned 45 degrees gets a
  // box about 1.41 on each side.
  const Vector2 c[4] = {Apply(m, {r.x, r.y}), Apply(m, {r.x, r.y + r.height}),
                        Apply(m, {r.x + r.width, r.y + r.height}), Apply(m, {r.x + r.width, r.y})};
  Vector2 lo = c[0], hi = c[0];
  for (const Vector2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Disjoint rectangles give zero size, not negative: spans 0..2 and 5..8 give x0 = 5, x1 = 2 and
  // width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float PixelsPerUnit(const Affine2D& m) {
  // The square root of the determinant is the geometric mean of the scales: axes scaled by 2 and 8
  // give sqrt(16) = 4. The absolute value keeps mirrored maps from yielding NaN.
  return std::sqrt(std::abs(m[0][0] * m[1][1] - m[1][0] * m[0][1]));
}

bool IsSeparateLayer(const SceneObject& o) {
  const Canvas* c = o.GetComponent<Canvas>();
  return c && c->enabled() && c->overrideSorting && !c->isRootCanvas();
}

NodeState RootState(const Canvas& canvas) {
  NodeState s;
  const SceneObject& o = canvas.sceneObject();
  const float k = canvas.scaleFactor();
  Affine2D scale(1.0f);
  scale[0][0] = k;
  scale[1][1] = k;
  if (canvas.isRootCanvas()) {
    s.parentToScreen = scale;
    const Vector2 size = canvas.size();
    s.parentRect = {0, 0, size.x, size.y};
  } else if (const RectTransform* own = o.GetComponent<RectTransform>()) {
    if (RectTransform* p = own->parentRect()) {
      s.parentRect = p->rect();
      s.parentToScreen = scale * p->localToCanvas();
    }
  }
  // Gathering starts at the parent because the walk applies the canvas object's own group and mask
  // in ChildState; including them here would fade the layer twice.
  if (const Transform* parent = o.transform().parent()) {
    const CanvasGroup::State g = CanvasGroup::Of(parent->sceneObject());
    s.alpha = g.alpha;
    s.blocksRaycasts = g.blocksRaycasts;
    s.interactable = g.interactable;
    for (const Transform* t = parent; t; t = t->parent())
      if (auto* m = t->sceneObject().GetComponent<RectMask2D>(); m && m->enabled())
        if (auto* rt = t->sceneObject().GetComponent<RectTransform>()) {
          const Rect r = rt->screenRect();
          s.clip = s.clipped ? Intersect(s.clip, r) : r;
          s.clipped = true;
        }
  }
  return s;
}

void NodeGeometry(const SceneObject& o, const NodeState& in, Rect& rect, Affine2D& toScreen) {
  if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
    rect = rt->RectIn(in.parentRect);
    toScreen = in.parentToScreen * rt->LocalMatrixIn(in.parentRect);
  } else {
    rect = in.parentRect;
    toScreen = in.parentToScreen;
  }
}

NodeState ChildState(const SceneObject& o, const NodeState& in, const Rect& rect, const Affine2D& toScreen) {
  NodeState s = in;
  s.parentRect = rect;
  s.parentToScreen = toScreen;
  if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
    const float a = std::clamp(g->alpha, 0.0f, 1.0f);
    // Replaces what came from above instead of combining: under alpha 0.5, a group of 0.8 gives
    // 0.8 here and 0.4 otherwise.
    if (g->ignoreParentGroups) {
      s.alpha = a;
      s.blocksRaycasts = g->blocksRaycasts;
      s.interactable = g->interactable;
    } else {
      s.alpha *= a;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      s.interactable = s.interactable && g->interactable;
    }
  }
  if (const RectMask2D* m = o.GetComponent<RectMask2D>(); m && m->enabled()) {
    // The clip is an axis-aligned screen box, so a rotated mask clips to its bounds, not to its
    // slanted edges.
    const Rect r = ScreenBounds(toScreen, rect);
    s.clip = s.clipped ? Intersect(s.clip, r) : r;
    s.clipped = true;
  }
  return s;
}

}  // namespace ws::uitree
