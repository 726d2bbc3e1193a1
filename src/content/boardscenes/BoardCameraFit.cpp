#include "content/boardscenes/BoardCameraFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "level/CameraSizeController.h"

namespace ws {

namespace {

// How fast the view turns and widens toward what a screen asks, per second.
constexpr float kFollowRate = 10;

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// The least shift that takes `r` off every obstacle and inside `screen`: a
// search over the ways round each obstacle met, a few deep.
bool LeastShift(const Rect& r, const Rect& screen, const std::vector<Rect>& obstacles, float margin, Vector2& best) {
  if (r.width > screen.width - 2 * margin || r.height > screen.height - 2 * margin) return false;
  constexpr int kDepth = 4;
  float bestLength = std::numeric_limits<float>::infinity();
  struct Node {
    Vector2 shift;
    int depth;
  };
  std::vector<Node> open{{Vector2(0), 0}};
  while (!open.empty()) {
    const Node n = open.back();
    open.pop_back();
    if (glm::length(n.shift) >= bestLength) continue;
    const Rect at{r.x + n.shift.x, r.y + n.shift.y, r.width, r.height};
    // Back inside the screen first.
    const Vector2 in(std::max(0.0f, screen.x + margin - at.x) - std::max(0.0f, at.x + at.width - (screen.x + screen.width - margin)),
                     std::max(0.0f, screen.y + margin - at.y) -
                         std::max(0.0f, at.y + at.height - (screen.y + screen.height - margin)));
    if (in != Vector2(0)) {
      if (n.depth < kDepth) open.push_back({n.shift + in, n.depth + 1});
      continue;
    }
    const Rect* met = nullptr;
    for (const Rect& o : obstacles)
      if (Overlap(at, Grown(o, margin))) {
        met = &o;
        break;
      }
    if (!met) {
      best = n.shift;
      bestLength = glm::length(n.shift);
      continue;
    }
    if (n.depth >= kDepth) continue;
    const Rect o = Grown(*met, margin);
    open.push_back({n.shift + Vector2(o.x - (at.x + at.width), 0), n.depth + 1});
    open.push_back({n.shift + Vector2(o.x + o.width - at.x, 0), n.depth + 1});
    open.push_back({n.shift + Vector2(0, o.y - (at.y + at.height)), n.depth + 1});
    open.push_back({n.shift + Vector2(0, o.y + o.height - at.y), n.depth + 1});
  }
  return bestLength < std::numeric_limits<float>::infinity();
}

}  // namespace

float BoardCameraFit::DistanceForAspect(float aspect) const {
  const float tanHalfV = std::tan(glm::radians(CameraSizeController::FieldOfViewForAspect(aspect)) * 0.5f);
  const float tanHalfH = tanHalfV * aspect;
  const float d = std::max(halfExtent.x / tanHalfH, halfExtent.y / tanHalfV);
  return std::clamp(d, minDistance, maxDistance);
}

BoardCameraFit::Framing BoardCameraFit::Solve(const Rect& subject, Vector2 centre, const Rect& screen,
                                              const std::vector<Rect>& obstacles, float margin) {
  for (float zoom = 1; zoom >= kMinZoom - 1e-4f; zoom -= 0.05f) {
    const Vector2 lo = centre + (subject.min() - centre) * zoom;
    const Rect r{lo.x, lo.y, subject.width * zoom, subject.height * zoom};
    Vector2 shift;
    if (LeastShift(r, screen, obstacles, margin, shift)) return {.shift = shift, .zoom = zoom};
  }
  // No room anywhere: as fitted.
  return {};
}

void BoardCameraFit::Update() {
  if (camera && std::abs(camera->aspect() - fittedAspect_) > 1e-4f) Fit();
}

void BoardCameraFit::LateUpdate() {
  if (!camera) return;
  Framing target;
  Transform& t = camera->transform();
  for (const Clearance& c : clearances) {
    if (!c.when || !c.when->activeInHierarchy() || !c.centre) continue;
    // Measured as fitted, however the view is turned now.
    const Vector3 keptPosition = t.localPosition;
    const float keptFov = camera->fieldOfView;
    t.localPosition = basePosition_;
    camera->fieldOfView = CameraSizeController::FieldOfViewForAspect(camera->aspect());
    const Vector3 s = camera->WorldToScreenPoint(c.centre());
    const Rect view = camera->pixelRect();
    if (s.z > 0) {
      depth_ = s.z;
      const float perUnit = view.height / (2 * s.z * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
      const float half = c.halfSize * perUnit;
      std::vector<Rect> obstacles;
      for (const auto& o : c.obstacles)
        if (o && o->sceneObject().activeInHierarchy()) obstacles.push_back(o->screenRect());
      target = Solve({s.x - half, s.y - half, 2 * half, 2 * half}, view.center(), view, obstacles, kMargin);
    }
    t.localPosition = keptPosition;
    camera->fieldOfView = keptFov;
    break;
  }
  const float k = Time::deltaTime > 0 ? 1 - std::exp(-kFollowRate * Time::deltaTime) : 1;
  framing_.shift += (target.shift - framing_.shift) * k;
  framing_.zoom += (target.zoom - framing_.zoom) * k;
  Apply();
}

void BoardCameraFit::Fit() {
  if (!camera) return;
  fittedAspect_ = camera->aspect();
  const float d = DistanceForAspect(fittedAspect_);
  const float e = glm::radians(elevation);
  Transform& t = camera->transform();
  basePosition_ = Vector3(0, d * std::sin(e), -d * std::cos(e));
  if (depth_ <= 0) depth_ = d;
  t.SetLocalEulerAngles({elevation, 0, 0});
  Apply();
}

void BoardCameraFit::Apply() {
  if (!camera) return;
  const float base = CameraSizeController::FieldOfViewForAspect(camera->aspect());
  const float tanHalf = std::tan(glm::radians(base) * 0.5f) / std::max(framing_.zoom, kMinZoom);
  camera->fieldOfView = glm::degrees(2 * std::atan(tanHalf));
  // The subject moves by the shift when the camera moves the other way, at the subject's depth.
  const float perPixel = 2 * depth_ * tanHalf / std::max(1.0f, camera->pixelRect().height);
  Transform& t = camera->transform();
  t.localPosition = basePosition_ + t.localRotation * Vector3(-framing_.shift * perPixel, 0);
}

}  // namespace ws
