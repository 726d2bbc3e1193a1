#pragma once
// Temporary render textures: released ones are kept and handed out again to
// the next request of the same size and depth. Contents of a reused texture
// are whatever its last user left; clear it if that matters.
#include <memory>
#include <vector>

#include "engine/RenderTexture.h"

namespace ws {

class RenderTexturePool {
 public:
  // The process-wide pool behind RenderTexture::GetTemporary.
  static RenderTexturePool& Instance();

  // A texture of at least 1 x 1; owned by the pool, valid until released and
  // the pool is cleared. Wrap and filter modes are reset to their defaults.
  RenderTexture* GetTemporary(int w, int h, int depthBufferBits = 0);
  // Returns a texture to the pool; nullptr is ignored.
  void ReleaseTemporary(RenderTexture* rt);
  // Destroys every released texture (those in use stay).
  void ReleaseIdle();
  int InUseCount() const;
  // The textures handed out and not yet released, oldest first.
  std::vector<const RenderTexture*> InUse() const;
  int IdleCount() const;

 private:
  struct Entry {
    std::unique_ptr<RenderTexture> texture;
    bool inUse = false;
  };
  std::vector<Entry> entries_;
};

}  // namespace ws
