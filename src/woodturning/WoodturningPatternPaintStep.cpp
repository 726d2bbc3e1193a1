/*
 * Works on three textures shared with the other paint steps: the paint, a scratch texture and the
 * snapshot. Begin puts the material into a state with no pattern, each pick sets one material
 * property and redraws the paint from the snapshot, and End makes the result the new snapshot.
 * Steps must therefore run in order, since each reset goes back to what the step before left.
 */
#include "woodturning/WoodturningPatternPaintStep.h"

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "engine/Shader.h"
#include "paint/PaintPass.h"

namespace ws {

WoodturningPatternPaintStep::WoodturningPatternPaintStep()
    : patternTexId_(Shader::PropertyToID("_PatternTex")),
      tilingId_(Shader::PropertyToID("_Tiling")),
      colorId_(Shader::PropertyToID("_Color")) {}

void WoodturningPatternPaintStep::Initialize() {
  if (!subjectRenderer) return;
  if (auto* filter = subjectRenderer->GetComponent<MeshFilter>()) mesh = filter->mesh;
}

void WoodturningPatternPaintStep::Begin() {
  isCompleted = false;
  ShowScreenAfterPause(objectUI);
  if (subjectRenderer) subjectRight = subjectRenderer->transform().right();
  patternColor = Color(0, 0, 0, 0);
  // The material may still hold the last level's pick, so both values are pushed to it again.
  patternTexture = clearTexture;
  if (patternPaintMaterial) {
    patternPaintMaterial->SetColor(colorId_, patternColor);
    patternPaintMaterial->SetTexture(patternTexId_, patternTexture.get());
  }
}

void WoodturningPatternPaintStep::End() {
  if (objectUI) objectUI->SetActive(false);
  if (HasTextures()) PaintPass::Snapshot(*mainTexture, *cachedTexture);
  isCompleted = true;
}

void WoodturningPatternPaintStep::OnUpdate(float dt) {
  if (!subjectRenderer) return;
  Transform& t = subjectRenderer->transform();
  // Turns by rotateSpeed times dt, so 80 degrees per second over 0.02 s gives 1.6 degrees;
  // normalizing stops rounding errors from building up over many frames.
  t.localRotation = glm::normalize(glm::angleAxis(rotateSpeed * dt * kDeg2Rad, subjectRight) * t.localRotation);
}

void WoodturningPatternPaintStep::ResetState() {
  if (HasTextures()) PaintPass::Restore(*cachedTexture, *mainTexture);
}

void WoodturningPatternPaintStep::UpdatePatternTexture(std::shared_ptr<Texture2D> texture, Vector2 tiling) {
  // The member keeps the texture alive, as the material is handed only a bare pointer.
  patternTexture = std::move(texture);
  if (patternPaintMaterial) {
    patternPaintMaterial->SetTexture(patternTexId_, patternTexture.get());
    patternPaintMaterial->SetVector(tilingId_, Vector4(tiling.x, tiling.y, 0, 0));
  }
  RenderOverSnapshot();
}

void WoodturningPatternPaintStep::UpdatePatternColor(const Color& color) {
  patternColor = color;
  if (patternPaintMaterial) patternPaintMaterial->SetColor(colorId_, patternColor);
  RenderOverSnapshot();
}

void WoodturningPatternPaintStep::RenderOverSnapshot() {
  if (!patternPaintMaterial || !HasTextures()) return ResetState();
  // Reading from the snapshot keeps picks from piling up: pattern A followed by B leaves the
  // snapshot plus B.
  PaintPass::RenderFullTextureFrom(*patternPaintMaterial, *cachedTexture, *mainTexture);
}

void WoodturningPatternPaintStep::RenderPattern() {
  if (!patternPaintMaterial || !HasTextures()) return;
  // Unlike a pick, this starts from the current paint, so a second call lays the pattern over the
  // first.
  PaintPass::RenderFullTexture(*patternPaintMaterial, *mainTexture, *tempTexture);
}

}  // namespace ws
