/*
 * Takes square paint textures from the engine's temporary pool, clears them and gives them back.
 * Both clears share one helper that borrows the global render target, so they can run between
 * other draws.
 */
#include "paint/RenderTextureUtility.h"

#include "engine/Graphics.h"
#include "engine/RenderTexture.h"

namespace ws {

namespace {
void ClearKeepingTarget(RenderTexture* rt, bool depth) {
  if (rt == nullptr) return;
  RenderTexture* previous = Graphics::GetRenderTarget();
  Graphics::SetRenderTarget(rt);
  Graphics::Clear(depth, true, Color(0, 0, 0, 0), 1.0f);
  // Without this, draws that follow would land in `rt`.
  Graphics::SetRenderTarget(previous);
}
}  // namespace

RenderTexture* RenderTextureUtility::CreateRenderTexture(int size) {
  RenderTexture* rt = RenderTexture::GetTemporary(size, size, 16);
  rt->wrapMode = TextureWrapMode::Repeat;
  rt->Create();
  return rt;
}

void RenderTextureUtility::ClearRenderTexture(RenderTexture* rt) { ClearKeepingTarget(rt, true); }

void RenderTextureUtility::ClearRenderTextureColor(RenderTexture* rt) { ClearKeepingTarget(rt, false); }

void RenderTextureUtility::ReleaseRenderTexture(RenderTexture* rt) { RenderTexture::ReleaseTemporary(rt); }

}  // namespace ws
