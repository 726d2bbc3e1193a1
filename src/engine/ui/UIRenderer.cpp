/*
 * Walks each canvas of a scene depth first and records what shows into a draw list. Build takes
 * the canvases in sorted order and starts each tree from its root state; DrawNode derives a node's
 * geometry, emits its graphics, then hands the combined fade and clip to its children.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace ws {

void UIRenderer::Build(const Scene& scene, UIDrawList& out) {
  out.Clear();
  uitree::SortedCanvases(scene, canvases_);
  for (Canvas* c : canvases_) {
    out.BeginCanvas(c);
    const uitree::NodeState root = uitree::RootState(*c);
    if (root.alpha <= 0) continue;
    DrawNode(c->sceneObject(), root, out);
  }
}

void UIRenderer::DrawNode(const SceneObject& o, const uitree::NodeState& in, UIDrawList& out) {
  if (!o.activeSelf()) return;
  Rect rect;
  Affine2D m;
  uitree::NodeGeometry(o, in, rect, m);
  const uitree::NodeState cs = uitree::ChildState(o, in, rect, m);
  if (cs.alpha <= 0) return;  // nothing below can show
  bool any = false;
  const Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
  for (const auto& comp : o.components()) {
    auto* g = dynamic_cast<Graphic*>(comp.get());
    if (!g || !g->enabled() || g->IsDestroying()) continue;
    const UIDrawContext ctx{m, rect, cs.alpha, uitree::PixelsPerUnit(m)};
    // Nothing drawn so far can show: a software renderer would still fill it all.
    if (const auto* image = dynamic_cast<const Image*>(g); image && !in.clipped && image->CoversOpaquely(ctx, screen))
      out.BeginCover();
    if (!any) {
      // The inherited clip, not the one in cs: a mask on this node cuts its children but not its
      // own graphics, whereas its own group's fade, already in cs.alpha, does apply to them.
      out.SetClip(in.clipped, in.clip);
      any = true;
    }
    g->Populate(out, ctx);
  }
  for (const Transform* child : o.transform().children()) {
    const SceneObject& co = child->sceneObject();
    if (uitree::IsSeparateLayer(co)) continue;
    DrawNode(co, cs, out);
  }
}

}  // namespace ws
