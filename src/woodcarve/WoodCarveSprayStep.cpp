/*
 * Plays the automatic paint step as one coroutine. Begin starts Play, which turns the camera,
 * shows the paper, draws the queued masks, shadows and decorations onto the wood's render texture,
 * and calls End itself once the paper has curled away. Drawing empties the queues, so another
 * Begin paints only what has been queued since.
 */
#include "woodcarve/WoodCarveSprayStep.h"

#include "board/StencilPaperController.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/SceneObject.h"
#include "level/CameraPivot.h"
#include "paint/PaintPass.h"
#include "paint/RenderTextureUtility.h"
#include "woodcarve/WoodCarvePaintUIView.h"

namespace ws {

namespace {
constexpr float kCameraSeconds = 1;
constexpr float kCameraPitch = 17;
constexpr float kSettleSeconds = 1.5f;
}  // namespace

void WoodCarveSprayStep::Begin() {
  isCompleted = false;
  SetPaperSoundsActive(true);
  if (sprayView) sprayView->Show();
  StartCoroutine(Play());
}

void WoodCarveSprayStep::End() {
  SetPaperSoundsActive(false);
  SetPaperActive(false);
  if (sprayView) sprayView->Hide();
  isCompleted = true;
}

Routine WoodCarveSprayStep::Play() {
  if (cameraPivot) {
    cameraPivot->RotateYaw(0, kCameraSeconds, Ease::InOutSine);
    cameraPivot->RotatePitch(kCameraPitch, kCameraSeconds, Ease::InOutSine);
  }
  if (woodSurfaceMaterial) woodSurfaceMaterial->EnableKeyword("PAINT_ON");
  sceneObject().SetActive(true);
  co_await WaitSeconds{kSettleSeconds};

  SetPaperActive(true);
  ShowPaper();
  co_await NextFrame{};
  // The colours land on the board; the paper stays clean.
  if (paperController) paperController->SetPaintOn(false);
  // Painting holds until the paper has finished its entrance, so no layer shows on the wood before
  // the stencil lies there.
  co_await WaitUntil{[this] { return isPaperShowFinished; }};

  RenderTextureUtility::ClearRenderTextureColor(woodRenderTextureCopy());
  RenderTextureUtility::ClearRenderTextureColor(paperRenderTexture());
  RenderTexture* wood = woodRenderTexture();
  RenderTexture* copy = woodRenderTextureCopy();
  while (!maskTextures.empty()) {
    // Holds its own reference, as pop_front drops the queue's one before the blit.
    std::shared_ptr<Texture2D> mask = maskTextures.front();
    maskTextures.pop_front();
    // Masks and colours pair up by order, and a mask left without a colour is painted white: with
    // three masks and two colours the third goes on white.
    const Color color = maskColors.empty() ? Color(1, 1, 1, 1) : maskColors.front();
    if (!maskColors.empty()) maskColors.pop_front();
    if (woodPaintMaterial_Full && wood && mask) {
      woodPaintMaterial_Full->SetColor(color);
      Graphics::Blit(mask.get(), *wood, *woodPaintMaterial_Full);
    }
    co_await NextFrame{};
  }

  // Must come after the last colour and before the first shadow: each shadow pass redraws the wood
  // from this copy, so colours missing from it would vanish.
  if (wood && copy) PaintPass::Snapshot(*wood, *copy);
  shadowStrength = 0;
  // Every pass starts again from the copy: only the last shadow shows, at
  // the strength all of them add up to.
  while (!shadowTextures.empty()) {
    std::shared_ptr<Texture2D> shadow = shadowTextures.front();
    shadowTextures.pop_front();
    // Three shadows are drawn at 0.18, 0.36 and 0.54.
    shadowStrength += kShadowStep;
    if (woodPaintMaterial_Shadow && wood && copy) {
      woodPaintMaterial_Shadow->SetFloat("_Strength", shadowStrength);
      woodPaintMaterial_Shadow->SetTexture("_ShadowTex", shadow.get());
      Graphics::Blit(copy, *wood, *woodPaintMaterial_Shadow);
    }
    co_await NextFrame{};
  }

  // Decorations go over the shadowed wood one on top of another, all within one frame, as this
  // loop does not wait.
  while (!decorTextures.empty()) {
    std::shared_ptr<Texture2D> decor = decorTextures.front();
    decorTextures.pop_front();
    if (woodPaintMaterial_Decor && wood && decor) Graphics::Blit(decor.get(), *wood, *woodPaintMaterial_Decor);
  }

  StartCurlIn(false);
  co_await WaitUntil{[this] { return !isCurlIn; }};
  End();
}

}  // namespace ws
