/*
 * Works out where a UI rectangle lies by climbing the hierarchy. RectIn gives its size and
 * LocalMatrixIn its place within a given parent rectangle; rect and localToCanvas feed them the
 * parent found above, up to a root canvas that spans the screen. Nothing is cached, so a changed
 * field shows in the next call, at the cost of a fresh climb. Corners, bounds and hit tests all go
 * through localToScreen.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "engine/ui/Canvas.h"

namespace ws {

RectTransform& RectTransform::Of(SceneObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* rt = t->sceneObject().GetComponent<RectTransform>()) return rt;
  return nullptr;
}

Canvas* RectTransform::canvas() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->sceneObject().GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

bool RectTransform::IsRootCanvasRect(Canvas** rootOut) const {
  auto* c = GetComponent<Canvas>();
  if (c && c->enabled() && c->isRootCanvas()) {
    if (rootOut) *rootOut = c;
    return true;
  }
  return false;
}

namespace {
Rect ScreenInUnits(const Canvas* c) {
  const Vector2 s = c ? c->size() : Vector2(Screen::width, Screen::height);
  return {0, 0, s.x, s.y};
}
}  // namespace

Rect RectTransform::RectIn(const Rect& p) const {
  Canvas* root = nullptr;
  if (IsRootCanvasRect(&root)) return ScreenInUnits(root);
  const Vector2 amin = p.min() + anchorMin * Vector2(p.width, p.height);
  const Vector2 amax = p.min() + anchorMax * Vector2(p.width, p.height);
  // With a parent 400 wide, anchors 0 to 1 and a sizeDelta of -20, the width is 380; a pivot of
  // 0.5 then puts the left edge at -190.
  const Vector2 size = amax - amin + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Affine2D RectTransform::LocalMatrixIn(const Rect& p) const {
  if (IsRootCanvasRect()) return Affine2D(1.0f);
  const Vector2 amin = p.min() + anchorMin * Vector2(p.width, p.height);
  const Vector2 amax = p.min() + anchorMax * Vector2(p.width, p.height);
  // The reference point lies between the anchors at the pivot's fraction: anchors at -100 and 100
  // with a pivot of 0.5 give 0. The visual offset and scale enter only this matrix, so children
  // move with the picture but keep their layout sizes.
  const Vector2 at = amin + (amax - amin) * pivot + anchoredPosition + visualOffset;
  const Transform& t = transform();
  // The angle is read off the turned x axis, since only its direction in the plane matters here.
  const Vector3 xAxis = t.localRotation * Vector3(1, 0, 0);
  const float angle = std::atan2(xAxis.y, xAxis.x);
  const float c = std::cos(angle), s = std::sin(angle);
  const Vector2 scale = Vector2(t.localScale) * visualScale;
  Affine2D m(1.0f);
  // Columns, as glm stores them: scale first, then turn, then move, so the pivot at the local
  // origin lands on `at`.
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
  m[2] = glm::vec3(at, 1);
  return m;
}

namespace {
Rect ParentLocalRect(const RectTransform& self) {
  // Recursive: the parent's rect() asks for its own parent's in turn.
  if (RectTransform* p = self.parentRect()) return p->rect();
  return ScreenInUnits(self.canvas());
}
}  // namespace

Rect RectTransform::rect() const { return RectIn(ParentLocalRect(*this)); }

Affine2D RectTransform::localToCanvas() const {
  const Affine2D local = LocalMatrixIn(ParentLocalRect(*this));
  if (IsRootCanvasRect()) return local;
  if (RectTransform* p = parentRect()) return p->localToCanvas() * local;
  return local;
}

Affine2D RectTransform::localToScreen() const {
  Canvas* c = canvas();
  const float s = c ? c->scaleFactor() : 1.0f;
  Affine2D scale(1.0f);
  scale[0][0] = s;
  scale[1][1] = s;
  // Scaling comes last so that it multiplies positions too: 30 units at a factor of 2 are 60
  // pixels.
  return scale * localToCanvas();
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
  const Rect r = rect();
  const Affine2D m = localToScreen();
  out[0] = Apply(m, {r.x, r.y});
  out[1] = Apply(m, {r.x, r.y + r.height});
  out[2] = Apply(m, {r.x + r.width, r.y + r.height});
  out[3] = Apply(m, {r.x + r.width, r.y});
}

Rect RectTransform::screenRect() const {
  Vector2 c[4];
  GetScreenCorners(c);
  Vector2 lo = c[0], hi = c[0];
  for (const Vector2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
  const Affine2D m = localToScreen();
  // A scale of 0 on either axis makes this 0, and the map has no inverse; `local` is then left
  // untouched.
  const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  if (std::abs(det) < 1e-12f) return false;
  local = Apply(glm::inverse(m), screen);
  return true;
}

// Tested in local units, so a turned element is hit by its true shape and not by its bounding box.
// The edges count as inside.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  if (!ScreenPointToLocal(screen, local)) return false;
  const Rect r = rect();
  return local.x >= r.x && local.y >= r.y && local.x <= r.x + r.width && local.y <= r.y + r.height;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect p = ParentLocalRect(*this);
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const float span = (anchorMax[i] - anchorMin[i]) * (i == 0 ? p.width : p.height);
  // For anchors 0 to 1 in a parent 400 wide, a size of 300 gives a sizeDelta of -100.
  sizeDelta[i] = size - span;
}

void RectTransform::StretchToParent() {
  anchorMin = Vector2(0);
  anchorMax = Vector2(1);
  sizeDelta = Vector2(0);
  anchoredPosition = Vector2(0);
}

}  // namespace ws
