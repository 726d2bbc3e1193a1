/*
 * Spins a mesh and, on the frame a touch begins, draws the painter's brush texture into the mesh's
 * paint. OnUpdate hands the touch to StampDecal, which fixes the brush size and loads the stamp
 * into the material; RenderUVSpace then draws it by way of tempTexture into mainTexture.
 * Initialize must have found the mesh and the textures must be set, or stamping does nothing.
 * ResetState copies cachedTexture back over mainTexture.
 */
#include "woodturning/WoodturningDecalPaintStep.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSource.h"
#include "paint/BrushStamp.h"
#include "paint/PaintPass.h"
#include "paint/Painter.h"
#include "paint/RenderTextureUtility.h"
#include "paint/UVSpaceBrushShader.h"
#include "util/TouchUtility.h"

namespace ws {

void WoodturningDecalPaintStep::Initialize() {
  if (!subjectRenderer) return;
  if (auto* filter = subjectRenderer->GetComponent<MeshFilter>()) mesh = filter->mesh;
}

void WoodturningDecalPaintStep::ClearLevel() { RenderTextureUtility::ClearRenderTextureColor(mainTexture); }

void WoodturningDecalPaintStep::Begin() {
  isCompleted = false;
  ShowScreenAfterPause(objectUI);
  if (subjectRenderer) subjectRight = subjectRenderer->transform().right();
  // Already built for the spray unless the shape changed since: then on a worker, before the first touch.
  if (mesh && uvSpaceMaterial && mainTexture) PaintPass::PrepareUVSpace(*mesh, *uvSpaceMaterial, *mainTexture);
}

void WoodturningDecalPaintStep::End() {
  if (objectUI) objectUI->SetActive(false);
  isCompleted = true;
}

void WoodturningDecalPaintStep::OnUpdate(float dt) {
  if (subjectRenderer) {
    Transform& t = subjectRenderer->transform();
    // The turn is scaled by dt, so at 80 degrees per second a frame of 0.05 s adds 4 degrees.
    // Normalizing keeps rounding errors from building up in a rotation that is multiplied again
    // each frame.
    t.localRotation = glm::normalize(glm::angleAxis(rotateSpeed * dt * kDeg2Rad, subjectRight) * t.localRotation);
  }
  // The returns come after the spin, so the piece keeps turning with no finger down.
  if (!TouchUtility::Enabled() || TouchUtility::TouchCount() == 0) return;
  const Touch& touch = TouchUtility::GetTouch(0);
  if (TouchUtility::TouchedUI(touch.fingerId)) return;
  if (touch.phase == TouchPhase::Began) {
    StampDecal(touch.position);
    if (audioSourceDecal) audioSourceDecal->Play();
  } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
    if (audioSourceDecal) audioSourceDecal->Stop();
  }
}

void WoodturningDecalPaintStep::StampDecal(Vector2 touch) {
  if (!uvSpaceMaterial || !mesh || !painter || !camera || !subjectRenderer || !HasTextures()) return;
  if (decalWorldSize > 0) {
    // A unit of the piece's own, at its scale.
    const Transform& piece = subjectRenderer->transform();
    const Vector3 at = piece.position();
    const Vector3 a = camera->WorldToScreenPoint(at);
    // The second point lies along the camera's right, not the piece's, so the measured length does
    // not shrink as the piece turns.
    const Vector3 b = camera->WorldToScreenPoint(at + camera->transform().right() * piece.lossyScale().x);
    const float pixelsPerUnit = glm::length(Vector2(b.x - a.x, b.y - a.y));
    // With 200 pixels per unit and a decalWorldSize of 0.5 the brush becomes 100 pixels. A
    // distance of zero leaves the painter's last size in place.
    if (pixelsPerUnit > 0) painter->brushSize = decalWorldSize * pixelsPerUnit;
  }
  // The stamp must be in the material before the draw below, which takes its touch, size and
  // matrices from there.
  BrushStamp::SetScreenStamp(
      *uvSpaceMaterial,
      {.touch = touch,
       .screenSize = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)},
       .brushSize = painter->brushSize,
       .brushTexture = painter->brushTexture.get(),
       .color = Color(1, 1, 1, 1),
       .projection = camera->projectionMatrix(),
       .modelView = camera->worldToCameraMatrix() * subjectRenderer->transform().localToWorldMatrix(),
       .mainTexture = mainTexture});
  RenderUVSpace(*uvSpaceMaterial, UVSpaceBrushShader::kScreenPass);
}

void WoodturningDecalPaintStep::RenderUVSpace(const Material& material, int pass) {
  if (!mesh || !HasTextures()) return;
  PaintPass::RenderUVSpace(*mesh, material, pass, *mainTexture, *tempTexture);
}

void WoodturningDecalPaintStep::ResetState() {
  if (HasTextures()) PaintPass::Restore(*cachedTexture, *mainTexture);
}

}  // namespace ws
