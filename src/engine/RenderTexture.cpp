/*
 * Sets up colour and depth storage for an off-screen target, and passes requests for temporary
 * ones to the shared pool.
 */
#include "engine/RenderTexture.h"

#include "engine/RenderTexturePool.h"

namespace ws {

RenderTexture::RenderTexture(const RenderTextureDescriptor& desc) : desc_(desc) {
  Allocate(desc.width, desc.height, {0, 0, 0, 0});
  // The descriptor records the size held after Allocate, and the pool matches requests against it.
  desc_.width = width_;
  desc_.height = height_;
  // One entry per colour texel, starting at the far end.
  if (desc.depthBufferBits > 0) depth_.assign(pixels_.size(), 0xFFFF);
  wrapMode = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
  // A destroyed target must not stay the one Graphics writes to.
  if (active == this) active = nullptr;
}

RenderTexture* RenderTexture::GetTemporary(int w, int h, int depthBufferBits) {
  return RenderTexturePool::Instance().GetTemporary(w, h, depthBufferBits);
}

void RenderTexture::ReleaseTemporary(RenderTexture* rt) { RenderTexturePool::Instance().ReleaseTemporary(rt); }

}  // namespace ws
