/*
 * Drives the look of a laser head: the beam's length and visibility on request, and the scrolling
 * of its materials every frame.
 */
#include "woodlaser/LaserController.h"

#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Time.h"

namespace ws {

void LaserController::SetLength(float length) {
  // Only z is stretched, so the beam keeps its thickness; a length of 20 gives a z scale of 20 /
  // 15, about 1.33.
  if (beam) beam->transform().localScale = Vector3(1, 1, length / kModelLength);
}

void LaserController::SetActive(bool flag) {
  if (flag == isActive) return;
  isActive = flag;
  if (beam) beam->SetActive(flag);
  if (startVfx) startVfx->SetActive(flag);
}

const std::string& LaserController::GetId() const { return sceneObject().name; }

void LaserController::Update() {
  static const int kUvOffset = Shader::PropertyToID("_UVOffset");
  static const int kMainTexSt = Shader::PropertyToID("_MainTex_ST");
  // Offsets come from the running time, not from a sum kept here, so hiding the beam does not
  // shift the pattern.
  const float t = Time::time;
  if (beamMaterial) beamMaterial->SetFloat(kUvOffset, -4 * t);
  if (glowMaterial) glowMaterial->SetVector(kMainTexSt, Vector4(1, 1, 0.5f * t, 0.5f * t));
}

}  // namespace ws
