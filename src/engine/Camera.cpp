/*
 * Converts points between world, viewport and screen pixels with matrices rebuilt on each call
 * from the transform, the lens fields and the screen size. The way out goes world, view, clip,
 * viewport, pixels; the way back inverts those steps, and the ray and plane queries build on it.
 * In these points z is the distance along the camera's forward, not a depth-buffer value.
 */
#include "engine/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Scene.h"

namespace ws {

Camera* Camera::main() {
  Scene* scene = Scene::Active();
  if (!scene) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : scene->FindObjectsOfType<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    // A tagged active camera wins at once wherever it comes in the list; otherwise the first
    // active one serves, and null means there is none.
    if (c->sceneObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(fieldOfView * kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Matrix4x4 flip = glm::scale(Matrix4x4(1), Vector3(1, 1, -1));
  const Transform& t = transform();
  // The object's scale is left out on purpose of the matrix, so scaling a camera's object does not
  // distort its view.
  const Matrix4x4 camToWorld = glm::translate(Matrix4x4(1), t.position()) * glm::mat4_cast(t.rotation());
  return flip * glm::inverse(camToWorld);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
  const Vector4 clip = projectionMatrix() * view;
  // A perspective point level with the camera has w = 0; dividing by 1 instead avoids infinities.
  // Points behind the camera still get x and y, so callers must check for a negative z.
  const float w = clip.w != 0 ? clip.w : 1.0f;
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
  const Matrix4x4 invProj = glm::inverse(projectionMatrix());
  const Matrix4x4 invView = glm::inverse(worldToCameraMatrix());
  const Vector2 ndc(vp.x * 2 - 1, vp.y * 2 - 1);
  if (orthographic) {
    const Vector4 p = invProj * Vector4(ndc, 0, 1);
    return Vector3(invView * Vector4(p.x, p.y, -vp.z, 1));
  }
  // A point on the view ray at depth vp.z along the camera's forward.
  Vector4 p = invProj * Vector4(ndc, -1, 1);
  p /= p.w;
  // Scaled to a depth of exactly 1, so multiplying by vp.z lands at that depth. With a 90 degree
  // view and aspect 1, viewport (1, 0.5) gives (1, 0, -1), and depth 10 gives (10, 0, -10) in view
  // space.
  const Vector3 dir = Vector3(p) / -p.z;
  return Vector3(invView * Vector4(dir * vp.z, 1));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
  const Rect r = pixelRect();
  return ViewportToWorldPoint({(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z});
}

Ray Camera::ScreenPointToRay(const Vector2& s) const {
  // Two depths one unit apart give the direction for both projections; the ray starts on the near
  // plane, not at the camera.
  const Vector3 a = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
  const Vector3 b = ScreenToWorldPoint({s.x, s.y, nearClipPlane + 1});
  return {a, glm::normalize(b - a)};
}

bool Camera::ScreenPointOnPlaneZ(const Vector2& screen, float worldZ, Vector3& out) const {
  const Ray ray = ScreenPointToRay(screen);
  if (std::abs(ray.direction.z) < 1e-5f) return false;
  const float t = (worldZ - ray.origin.z) / ray.direction.z;
  // The distance counts from the near plane, so a plane between the camera and its near plane is
  // refused too. `out` is left untouched on false.
  if (t <= 0) return false;
  out = ray.GetPoint(t);
  return true;
}

}  // namespace ws
