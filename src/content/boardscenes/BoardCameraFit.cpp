/*
 * Sets the camera back far enough for the board's half extents at the window's aspect. Awake makes
 * the first fit and Update repeats it only when the aspect has changed, so a later change to the
 * public settings needs its own Fit.
 */
#include "content/boardscenes/BoardCameraFit.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "level/CameraSizeController.h"

namespace ws {

float BoardCameraFit::DistanceForAspect(float aspect) const {
  const float tanHalfV = std::tan(glm::radians(CameraSizeController::FieldOfViewForAspect(aspect)) * 0.5f);
  const float tanHalfH = tanHalfV * aspect;
  // The tighter axis decides: were both tangents 0.5, extents of 18 and 22 would need 36 and 44,
  // so 44.
  const float d = std::max(halfExtent.x / tanHalfH, halfExtent.y / tanHalfV);
  return std::clamp(d, minDistance, maxDistance);
}

void BoardCameraFit::Update() {
  if (camera && std::abs(camera->aspect() - fittedAspect_) > 1e-4f) Fit();
}

void BoardCameraFit::Fit() {
  if (!camera) return;
  fittedAspect_ = camera->aspect();
  const float d = DistanceForAspect(fittedAspect_);
  const float e = glm::radians(elevation);
  Transform& t = camera->transform();
  t.localPosition = Vector3(0, d * std::sin(e), -d * std::cos(e));
  t.SetLocalEulerAngles({elevation, 0, 0});
}

}  // namespace ws
