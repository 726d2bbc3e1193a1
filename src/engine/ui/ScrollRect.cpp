/*
 * Scrolls content inside a viewport by moving its anchored position, for drags, the wheel, inertia
 * and the spring back from the ends. The drag handlers place the content under the finger, while
 * LateUpdate measures the speed of the drag and spends it after release. OutOfBounds gives the
 * shift that would bring the content back into the view; drags, wheel and LateUpdate correct or
 * resist by it. Moves end in SetContentPosition, which holds a locked axis still and reports
 * changes.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/Time.h"

namespace ws {
namespace {

// Resistance past the ends: the pull grows ever slower towards viewSize.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // In a view of 400 a pull of 100 moves the content about 48, and a pull of 400 about 142.
  return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped approach of `current` to `target` over about `time` s.
float SmoothDamp(float current, float target, float& speed, float time, float dt) {
  // Keeps omega finite when the time is 0.
  time = std::max(0.0001f, time);
  const float omega = 2 / time;
  const float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1, so a long frame cannot make the motion blow
  // up.
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step has reached or passed the target from either side; it then rests there
  // instead of swinging back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = 0;
  }
  return out;
}

}  // namespace

RectTransform& ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return *v;
  return RectTransform::Of(sceneObject());
}

bool ScrollRect::LocalPointer(Vector2 screen, Vector2& local) const { return View().ScreenPointToLocal(screen, local); }

// The corners go through the screen into the view's units, so the content's scale and rotation
// count. A view without an inverse map yields its own rectangle, which reads as nothing out of
// bounds.
Rect ScrollRect::ContentBounds() const {
  Vector2 corners[4];
  content->GetScreenCorners(corners);
  Vector2 lo(1e30f), hi(-1e30f);
  for (const Vector2& c : corners) {
    Vector2 p;
    if (!View().ScreenPointToLocal(c, p)) return View().rect();
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Content shorter than the view counts as the view's size about its pivot.
  const Rect view = View().rect();
  for (int i = 0; i < 2; ++i) {
    const float viewSize = i == 0 ? view.width : view.height;
    const float excess = viewSize - (hi[i] - lo[i]);
    if (excess > 0) {
      // With a pivot of 1 on y, content 300 high in a view of 400 gains its 100 below, so it rests
      // against the top edge.
      const float pv = content->pivot[i];
      lo[i] -= excess * pv;
      hi[i] += excess * (1 - pv);
    }
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// `delta` is a move not yet made, so callers can test a position before taking it.
Vector2 ScrollRect::OutOfBounds(Vector2 delta) const {
  Vector2 offset(0);
  if (!content || movementType == MovementType::Unrestricted) return offset;
  const Rect b = ContentBounds(), v = View().rect();
  for (int i = 0; i < 2; ++i) {
    if ((i == 0 && !horizontal) || (i == 1 && !vertical)) continue;
    const float lo = b.min()[i] + delta[i], hi = b.max()[i] + delta[i];
    const float minOffset = v.min()[i] - lo, maxOffset = v.max()[i] - hi;
    // With a view from 0 to 400 and content from 20 to 620 the shift is -20. The bounds are at
    // least as large as the view, so both ends cannot be short at once; the small margin absorbs
    // rounding.
    if (minOffset < -0.001f)
      offset[i] = minOffset;
    else if (maxOffset > 0.001f)
      offset[i] = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
  if (!horizontal) p.x = content->anchoredPosition.x;
  if (!vertical) p.y = content->anchoredPosition.y;
  // Listeners hear only of real changes, not of each frame at rest.
  if (p == content->anchoredPosition) return;
  content->anchoredPosition = p;
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = Vector2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content || !isActiveAndEnabled()) return;
  // From where the finger went down, so the content stays under it.
  if (!LocalPointer(e.pressPosition, pointerStart_)) return;
  contentStart_ = content->anchoredPosition;
  // Keeps the first speed measured in LateUpdate from including movement before the drag.
  previousPosition_ = contentStart_;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content) return;
  Vector2 local;
  if (!LocalPointer(e.position, local)) return;
  // Measured from the press each time, not summed from deltas, so errors do not build up.
  Vector2 pos = contentStart_ + (local - pointerStart_);
  const Vector2 offset = OutOfBounds(pos - content->anchoredPosition);
  // This puts the content exactly at the end; Elastic then gives part of the pull back. In a view
  // of 400, 100 too far has an offset of -100 and ends about 48 past the end.
  pos += offset;
  if (movementType == MovementType::Elastic) {
    const Rect v = View().rect();
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, v.width);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, v.height);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(Vector2 delta) {
  if (!content || dragging_) return;
  const Canvas* c = content->canvas();
  const Vector2 units = delta / std::max(c ? c->scaleFactor() : 1.0f, 1e-3f);
  Vector2 move(0);
  if (horizontal && vertical) {
    move = units;
  } else if (horizontal) {
    // Wheel away from the user shows what lies further along the list.
    move.x = units.x != 0 ? -units.x : -units.y;
  } else if (vertical) {
    move.y = -units.y;
  }
  Vector2 pos = content->anchoredPosition + move;
  // The wheel is corrected in full, so it never stretches the content past an end, even when
  // Elastic.
  pos += OutOfBounds(pos - content->anchoredPosition);
  StopMovement();
  SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  const float dt = Time::unscaledDeltaTime;
  // A frame of no length would divide by zero in the speed below.
  if (dt <= 0) return;
  const Vector2 offset = OutOfBounds(Vector2(0));
  if (!dragging_ && (offset != Vector2(0) || velocity != Vector2(0))) {
    Vector2 pos = content->anchoredPosition;
    for (int i = 0; i < 2; ++i) {
      if (movementType == MovementType::Elastic && offset[i] != 0) {
        float speed = springVelocity_[i];
        // The spring keeps its own speed between frames, and the scroll speed is dropped so that
        // inertia does not push against it.
        pos[i] = SmoothDamp(pos[i], pos[i] + offset[i], speed, elasticity, dt);
        springVelocity_[i] = speed;
        velocity[i] = 0;
      } else if (inertia) {
        // The rate is the share of speed left after one second, which makes the slowing
        // independent of the frame rate. Below 1 unit per second it stops.
        velocity[i] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[i]) < 1) velocity[i] = 0;
        pos[i] += velocity[i] * dt;
        springVelocity_[i] = 0;
      } else {
        velocity[i] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // The step is taken, then cut back to the end, and only the axis that hit loses its speed.
      const Vector2 o = OutOfBounds(pos - content->anchoredPosition);
      pos += o;
      for (int i = 0; i < 2; ++i)
        if (o[i] != 0) velocity[i] = 0;
    }
    SetContentPosition(pos);
  }
  if (dragging_ && inertia) {
    const Vector2 now = (content->anchoredPosition - previousPosition_) / dt;
    // Blends in about 17% of the new speed per frame at 60 frames a second, and all of it from 0.1
    // s up. A finger that rests before lifting lets the speed fade, so the content is not flung.
    velocity = glm::mix(velocity, now, std::min(1.0f, dt * 10));
  }
  previousPosition_ = content->anchoredPosition;
}

Vector2 ScrollRect::normalizedPosition() {
  if (!content) return Vector2(0);
  const Rect b = ContentBounds(), v = View().rect();
  Vector2 out(0);
  for (int i = 0; i < 2; ++i) {
    const float range = (i == 0 ? b.width - v.width : b.height - v.height);
    if (range <= 0.001f) continue;
    // With a view from 0 to 400 and content from -150 to 450 the range is 200 and the result 0.75.
    // An axis with nothing to scroll stays 0.
    out[i] = std::clamp((v.min()[i] - b.min()[i]) / range, 0.0f, 1.0f);
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  if (!content) return;
  const Rect b = ContentBounds(), v = View().rect();
  Vector2 pos = content->anchoredPosition;
  for (int i = 0; i < 2; ++i) {
    const float range = (i == 0 ? b.width - v.width : b.height - v.height);
    if (range <= 0.001f) continue;
    // The reverse of normalizedPosition: 0.75 over a range of 200 wants the low edge at -150, so
    // content at -50 moves by -100.
    const float wantMin = v.min()[i] - std::clamp(p[i], 0.0f, 1.0f) * range;
    pos[i] += wantMin - b.min()[i];
  }
  // Leftover inertia would carry the content away from the position just set.
  velocity = Vector2(0);
  SetContentPosition(pos);
}

}  // namespace ws
