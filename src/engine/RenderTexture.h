#pragma once
// An off-screen target on the CPU: RGBA8 colour and an optional 16-bit depth
// buffer. Graphics draws into it; the renderer samples it like any texture.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/ProcessValues.h"
#include "engine/Texture.h"

namespace ws {

struct RenderTextureDescriptor {
  int width = 256;
  int height = 256;
  // 0 for no depth buffer; any other value gives a 16-bit one.
  int depthBufferBits = 0;
  bool operator==(const RenderTextureDescriptor&) const = default;
};

class RenderTexture : public Texture {
 public:
  // The target Graphics draws into and ReadPixels reads; nullptr is the screen.
  static inline RenderTexture* active = nullptr;
  static inline ProcessValue activeReset_{active};

  explicit RenderTexture(const RenderTextureDescriptor& desc);
  RenderTexture(int w, int h, int depthBufferBits = 0)
      : RenderTexture(RenderTextureDescriptor{.width = w, .height = h, .depthBufferBits = depthBufferBits}) {}
  ~RenderTexture() override;
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  const RenderTextureDescriptor& descriptor() const { return desc_; }
  // 0 or 16.
  int depth() const { return depth_.empty() ? 0 : 16; }
  // Depth texels (0 near .. 65535 far), empty without a depth buffer.
  std::span<const uint16_t> DepthPixels() const { return depth_; }
  std::span<uint16_t> MutableDepthPixels() { return depth_; }
  // The CPU texture always exists; kept so callers read like engine code.
  bool Create() { return true; }
  bool IsCreated() const { return true; }

  // From the shared pool (see RenderTexturePool).
  static RenderTexture* GetTemporary(int w, int h, int depthBufferBits = 0);
  static void ReleaseTemporary(RenderTexture* rt);

 private:
  RenderTextureDescriptor desc_;
  std::vector<uint16_t> depth_;
};

}  // namespace ws
