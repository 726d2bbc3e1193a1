/*
 * Lends out render textures and keeps released ones for the next request of the same size and
 * depth. Each entry owns its texture through a unique_ptr, so the texture's address stays put when
 * entries move. A released texture lives on until ReleaseIdle, after which pointers to it must not
 * be used.
 */
#include "engine/RenderTexturePool.h"

#include <algorithm>
#include <cassert>

#include "engine/Log.h"

namespace ws {

RenderTexturePool& RenderTexturePool::Instance() {
  static RenderTexturePool pool;
  return pool;
}

RenderTexture* RenderTexturePool::GetTemporary(int w, int h, int depthBufferBits) {
  // Brings requests to one form before matching: 0 x 5 with 24 depth bits becomes 1 x 5 with 16.
  const RenderTextureDescriptor want{
      .width = std::max(1, w), .height = std::max(1, h), .depthBufferBits = depthBufferBits > 0 ? 16 : 0};
  for (Entry& e : entries_) {
    if (e.inUse) continue;
    const RenderTextureDescriptor& have = e.texture->descriptor();
    if (have.width != want.width || have.height != want.height || (have.depthBufferBits > 0) != (want.depthBufferBits > 0))
      continue;
    e.inUse = true;
    // The previous user may have changed the sampling modes, so they are put back; the old pixels
    // and depth are not cleared.
    e.texture->wrapMode = TextureWrapMode::Clamp;
    e.texture->filterMode = FilterMode::Bilinear;
    return e.texture.get();
  }
  entries_.push_back({std::make_unique<RenderTexture>(want), true});
  return entries_.back().texture.get();
}

void RenderTexturePool::ReleaseTemporary(RenderTexture* rt) {
  if (rt == nullptr) return;
  auto it = std::find_if(entries_.begin(), entries_.end(), [rt](const Entry& e) { return e.texture.get() == rt; });
  assert(it != entries_.end() && "ReleaseTemporary of a texture the pool did not hand out");
  assert(it->inUse && "ReleaseTemporary called twice for one texture");
  if (it == entries_.end()) {
    log::error("ReleaseTemporary of a texture the pool did not hand out");
    return;
  }
  it->inUse = false;
}

void RenderTexturePool::ReleaseIdle() {
  // Destroying an entry runs ~RenderTexture, which also resets RenderTexture::active if it pointed
  // there.
  std::erase_if(entries_, [](const Entry& e) { return !e.inUse; });
}

int RenderTexturePool::InUseCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.inUse; }));
}

int RenderTexturePool::IdleCount() const { return static_cast<int>(entries_.size()) - InUseCount(); }

std::vector<const RenderTexture*> RenderTexturePool::InUse() const {
  std::vector<const RenderTexture*> out;
  for (const Entry& e : entries_)
    if (e.inUse) out.push_back(e.texture.get());
  return out;
}

}  // namespace ws
