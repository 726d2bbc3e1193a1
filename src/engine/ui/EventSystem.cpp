/*
 * Turns the input's touches into calls on PointerHandler components. Raycast finds the topmost
 * graphic under a point, and FindHandler climbs from there to the nearest component that takes
 * presses or drags. Each finger has an entry in `pointers_`, taken through Begin, Move and Release
 * by Update. Entries hold their handlers through handles that are read again after a callback,
 * because game code run there may destroy a handler. ScreenRectOf uses the same Raycast to tell
 * whether an element can really be tapped.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"

namespace ws {

EventSystem* EventSystem::current() {
  Scene* scene = Scene::Active();
  return scene ? scene->FindObjectOfType<EventSystem>() : nullptr;
}

// ---------------------------------------------------------------- [SECTION] Raycast

Graphic* EventSystem::HitNode(const SceneObject& o, const uitree::NodeState& in, Vector2 p) const {
  if (!o.activeSelf()) return nullptr;
  Rect rect;
  Affine2D m;
  uitree::NodeGeometry(o, in, rect, m);
  const uitree::NodeState cs = uitree::ChildState(o, in, rect, m);
  if (cs.clipped && (p.x < cs.clip.x || p.y < cs.clip.y || p.x > cs.clip.x + cs.clip.width ||
                     p.y > cs.clip.y + cs.clip.height))
    return nullptr;  // masked away, children too
  const auto& children = o.transform().children();
  // Children lie over their parent and later siblings over earlier ones, so the walk goes
  // backwards, children first, and stops at the first hit.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const SceneObject& co = (*it)->sceneObject();
    // Not tested here, as its place in the order is not its parent's.
    if (uitree::IsSeparateLayer(co)) continue;
    if (Graphic* g = HitNode(co, cs, p)) return g;
  }
  // Checked after the children, so this object's state does not by itself stop the search below
  // it.
  if (!cs.blocksRaycasts) return nullptr;
  const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  // A rectangle flattened to no area, for example by a zero scale, has no inverse to bring the
  // point into its space.
  if (std::abs(det) < 1e-12f) return nullptr;
  const Vector2 local = Apply(glm::inverse(m), p);
  const auto& comps = o.components();
  for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
    auto* g = dynamic_cast<Graphic*>(it->get());
    if (g && g->enabled() && !g->IsDestroying() && g->raycastTarget && g->HitLocal(local, rect)) return g;
  }
  return nullptr;
}

Graphic* EventSystem::Raycast(Vector2 screen) const {
  uitree::SortedCanvases(scene(), canvases_);
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    Canvas* c = *it;
    if (Graphic* g = HitNode(c->sceneObject(), uitree::RootState(*c), screen)) return g;
  }
  return nullptr;
}

void EventSystem::Scroll(Vector2 screen, Vector2 delta) {
  Graphic* hit = Raycast(screen);
  // Looks for a drag handler, so scrolling reaches what a drag from the same point would move.
  if (PointerHandler* h = FindHandler(hit ? &hit->sceneObject() : nullptr, true)) h->OnScroll(delta);
}

PointerHandler* EventSystem::FindHandler(SceneObject* object, bool drag) {
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    for (const auto& comp : t->sceneObject().components()) {
      auto* h = dynamic_cast<PointerHandler*>(comp.get());
      // The nearest object wins, and within it the first component that fits; disabled ones are
      // passed over.
      if (h && h->isActiveAndEnabled() && (drag ? h->HandlesDrag() : h->HandlesPress())) return h;
    }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
  for (const Touch& t : Input::touches())
    if (t.fingerId == fingerId) return Raycast(t.position) != nullptr;
  // A finger missing from the current touches is judged by its last known position.
  for (const Pointer& p : pointers_)
    if (p.fingerId == fingerId) return Raycast(p.data.position) != nullptr;
  return false;
}

std::optional<Rect> EventSystem::ScreenRectOf(const SceneObject& object) const {
  if (!object.activeInHierarchy() || object.IsDestroying()) return std::nullopt;
  const auto* rt = object.GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  const Canvas* canvas = rt->canvas();
  if (!canvas || !canvas->isActiveAndEnabled() || &canvas->scene() != &scene()) return std::nullopt;
  const CanvasGroup::State g = CanvasGroup::Of(object);
  if (g.alpha <= 0 || !g.interactable || !g.blocksRaycasts) return std::nullopt;
  if (const auto* s = object.GetComponent<Selectable>(); s && !s->IsInteractable()) return std::nullopt;

  // Cut to the visible part before the centre is taken: x 900 and width 300 on a 1080 wide screen
  // leave width 180 and a centre at 990.
  Rect r = uitree::Intersect(rt->screenRect(), {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    if (auto* m = t->sceneObject().GetComponent<RectMask2D>(); m && m->enabled())
      if (auto* mrt = t->sceneObject().GetComponent<RectTransform>()) r = uitree::Intersect(r, mrt->screenRect());
  if (r.width <= 0 || r.height <= 0) return std::nullopt;

  // Whatever a tap at the centre reaches must be this element.
  Graphic* hit = Raycast(r.center());
  if (!hit) return std::nullopt;
  const Transform& self = object.transform();
  const Transform& ht = hit->sceneObject().transform();
  // A hit on a descendant, such as a button's label, counts as the element; anything else there
  // covers it.
  if (&ht != &self && !ht.IsChildOf(self)) return std::nullopt;
  return r;
}

// ---------------------------------------------------------------- [SECTION] Routing

float EventSystem::DragThreshold() const {
  if (pixelDragThreshold > 0) return pixelDragThreshold;
  // A shorter side of 1080 pixels gives about 13; the floor of 5 takes over below about 417.
  return std::max(5.0f, 0.012f * static_cast<float>(std::min(Screen::width, Screen::height)));
}

void EventSystem::Begin(Pointer& p, Vector2 position) {
  p.data = {};
  p.data.fingerId = p.fingerId;
  p.data.position = p.data.pressPosition = position;
  Graphic* hit = Raycast(position);
  SceneObject* o = hit ? &hit->sceneObject() : nullptr;
  // Looked up separately, so a button inside a scrolling list can take the press while the list
  // waits for a drag.
  p.press = FindHandler(o, false);
  p.drag = FindHandler(o, true);
  p.eligibleForClick = true;
  if (PointerHandler* h = p.press.Get()) h->OnPointerDown(p.data);
  if (PointerHandler* h = p.drag.Get()) h->OnInitializePotentialDrag(p.data);
}

void EventSystem::Move(Pointer& p, Vector2 position) {
  p.data.delta = position - p.data.position;
  p.data.position = position;
  PointerHandler* drag = p.drag.Get();
  if (!drag) return;
  // Measured from where the finger went down, not from the last position, so a slow drag still
  // adds up to the threshold.
  if (!p.data.dragging && glm::length(position - p.data.pressPosition) >= DragThreshold()) {
    p.data.dragging = true;
    drag->OnBeginDrag(p.data);
    // A press handler that does not drag loses the touch to the drag.
    if (PointerHandler* press = p.press.Get(); press && press != drag) {
      press->OnPointerUp(p.data);
      // Emptied so that Release sends neither a second OnPointerUp nor a click.
      p.press.Reset();
      p.eligibleForClick = false;
    }
  }
  if (p.data.dragging && p.data.delta != Vector2(0))
    if (PointerHandler* d = p.drag.Get()) d->OnDrag(p.data);
}

void EventSystem::Release(Pointer& p, bool canceled) {
  if (PointerHandler* press = p.press.Get()) {
    press->OnPointerUp(p.data);
    if (!canceled && p.eligibleForClick) {
      Graphic* hit = Raycast(p.data.position);
      // A click needs the finger to end over the same handler. Handlers are compared, not
      // graphics, so sliding from a button's label to its background still clicks.
      if (FindHandler(hit ? &hit->sceneObject() : nullptr, false) == press) {
        if (PointerHandler* again = p.press.Get()) again->OnPointerClick(p.data);
      }
    }
  }
  if (p.data.dragging)
    if (PointerHandler* d = p.drag.Get()) d->OnEndDrag(p.data);
  // With both handles empty, a repeated Release calls nothing.
  p.press.Reset();
  p.drag.Reset();
  p.data.dragging = false;
}

void EventSystem::Update() {
  for (Pointer& p : pointers_) p.seen = false;
  for (const Touch& t : Input::touches()) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.fingerId == t.fingerId; });
    if (t.phase == TouchPhase::Began) {
      if (it != pointers_.end()) {
        // The finger went down again without a seen end: the old press is cancelled, without a
        // click, before the new one begins.
        Release(*it, true);
      } else {
        pointers_.push_back({});
        // Adding may move the vector's storage, so the iterator is taken afresh.
        it = pointers_.end() - 1;
        it->fingerId = t.fingerId;
      }
      it->seen = true;
      Begin(*it, t.position);
      continue;
    }
    if (it == pointers_.end()) continue;  // went down before we were listening
    it->seen = true;
    Pointer& p = *it;
    // Comes before the release, so the final position counts for both the drag and the click test.
    if (t.position != p.data.position) Move(p, t.position);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Release(p, t.phase == TouchPhase::Canceled);
      p.seen = false;  // forget it below
    }
  }
  // Fingers that vanished (ended, or forgotten by the input) are dropped.
  for (Pointer& p : pointers_)
    if (!p.seen && (p.press || p.drag)) Release(p, true);
  // Entries released above are still in the list with empty handles; they are erased only here,
  // after the loops over `pointers_` are done.
  std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });
}

void EventSystem::OnDisable() {
  // Cancelled, so held handlers get their OnPointerUp or OnEndDrag but no click.
  for (Pointer& p : pointers_) Release(p, true);
  pointers_.clear();
}

}  // namespace ws
