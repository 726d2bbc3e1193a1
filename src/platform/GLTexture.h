#pragma once
// Move-only owner of one RGBA8 texture on the GPU, a copy of a CPU Texture.
#include <cstdint>

#include "engine/Texture.h"

namespace ws {

class GLTexture {
 public:
  GLTexture() = default;
  ~GLTexture();
  GLTexture(GLTexture&& other) noexcept;
  GLTexture& operator=(GLTexture&& other) noexcept;
  GLTexture(const GLTexture&) = delete;
  GLTexture& operator=(const GLTexture&) = delete;

  // Copies the texels (rows from the bottom, as GL expects) and takes the
  // wrap and filter modes. Of a texture this copy already holds an older
  // version of, at the same size, only the part that changed since is sent.
  void Upload(const Texture& texture);
  // The part of `texture` the next Upload sends: its whole size, or only the
  // changed rectangle.
  RectInt UploadRegion(const Texture& texture) const;
  // A w x h texture of one colour (the stand-ins for unbound samplers).
  void UploadSolid(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // Binds to `unit`, first bringing the sampling modes in line with `texture`.
  void Bind(int unit, const Texture* texture = nullptr);
  unsigned id() const { return id_; }
  // The texture version this copy was made from.
  uint64_t version = 0;
  void Reset();

 private:
  // Above every sampler unit a program here takes; GL 3.3 and GLES 3.0 both
  // offer at least 32 units.
  static constexpr unsigned kUploadUnit = 15;
  void BindForUpload();
  void ApplyModes(int wrap, int filter);
  unsigned id_ = 0;
  int width_ = 0, height_ = 0;
  int wrap_ = -1, filter_ = -1;
};

}  // namespace ws
