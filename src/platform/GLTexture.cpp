/*
 * Mirrors a CPU texture in one GL texture and sends as little as it can. Upload asks UploadRegion
 * what changed since the stored version, then either allocates storage for a new size or rewrites
 * part of the existing one, and finally records the new version. Size, version and sampling modes
 * are remembered between calls to skip redundant GL work, so they must always describe the texture
 * in id_. Uploading, binding and destroying a live texture need the GL context current.
 */
#include "platform/GLTexture.h"

#include "platform/GL.h"

#include <utility>

#include "engine/Texture.h"

namespace ws {

GLTexture::~GLTexture() { Reset(); }

GLTexture::GLTexture(GLTexture&& o) noexcept
    : version(std::exchange(o.version, 0)),
      id_(std::exchange(o.id_, 0)),
      width_(o.width_),
      height_(o.height_),
      wrap_(o.wrap_),
      filter_(o.filter_) {}

GLTexture& GLTexture::operator=(GLTexture&& o) noexcept {
  if (this != &o) {
    Reset();
    version = std::exchange(o.version, 0);
    id_ = std::exchange(o.id_, 0);
    width_ = o.width_;
    height_ = o.height_;
    wrap_ = o.wrap_;
    filter_ = o.filter_;
  }
  return *this;
}

void GLTexture::Reset() {
  if (id_) glDeleteTextures(1, &id_);
  id_ = 0;
  width_ = height_ = 0;
  // No real mode equals -1, so the next ApplyModes sets both on the new texture. GL's default
  // minifying filter expects mipmaps, which are never made here.
  wrap_ = filter_ = -1;
}

// Changes whichever texture is bound on the active unit, so callers bind id_ first.
void GLTexture::ApplyModes(int wrap, int filter) {
  if (wrap != wrap_) {
    const GLint w = wrap == static_cast<int>(TextureWrapMode::Repeat) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    wrap_ = wrap;
  }
  if (filter != filter_) {
    const GLint f = filter == static_cast<int>(FilterMode::Point) ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    filter_ = filter;
  }
}

RectInt GLTexture::UploadRegion(const Texture& t) const {
  const RectInt whole{0, 0, t.width(), t.height()};
  if (!id_ || t.width() != width_ || t.height() != height_) return whole;
  // Without a known change history the whole image is sent.
  return t.ChangedSince(version).value_or(whole);
}

void GLTexture::Upload(const Texture& t) {
  const auto px = t.Pixels();
  const bool sized = px.size() == static_cast<size_t>(t.width()) * static_cast<size_t>(t.height());
  // Taken before the size and version it compares against are overwritten below.
  const RectInt region = UploadRegion(t);
  if (!id_) glGenTextures(1, &id_);
  BindForUpload();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (!sized || px.empty()) {
    const uint8_t clear[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    width_ = height_ = 1;
  } else if (t.width() == width_ && t.height() == height_) {
    if (region.width > 0 && region.height > 0) {
      // Rows of the region lie a whole texture row apart in the CPU image.
      glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
      // The region's first texel: in a 256-wide image, x = 8 and y = 2 give 2 * 256 + 8 = 520.
      const size_t first = static_cast<size_t>(region.y) * static_cast<size_t>(width_) + static_cast<size_t>(region.x);
      glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, GL_RGBA, GL_UNSIGNED_BYTE,
                      px.data() + first);
      // Row length is context state, not the texture's; left set, it would skew later uploads of
      // other widths.
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
  } else {
    width_ = t.width();
    height_ = t.height();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  }
  ApplyModes(static_cast<int>(t.wrapMode), static_cast<int>(t.filterMode));
  version = t.Version();
}

void GLTexture::UploadSolid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (!id_) glGenTextures(1, &id_);
  BindForUpload();
  const uint8_t texel[4] = {r, g, b, a};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  width_ = height_ = 1;
  ApplyModes(static_cast<int>(TextureWrapMode::Repeat), static_cast<int>(FilterMode::Point));
}

void GLTexture::BindForUpload() {
  // Uploads use a unit of their own: binding on whichever unit is active would
  // replace the texture a draw has just bound there (a piece's wood turned
  // into its paint while the paint changed every frame).
  glActiveTexture(GL_TEXTURE0 + kUploadUnit);
  glBindTexture(GL_TEXTURE_2D, id_);
}

void GLTexture::Bind(int unit, const Texture* t) {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, id_);
  if (t) ApplyModes(static_cast<int>(t->wrapMode), static_cast<int>(t->filterMode));
}

}  // namespace ws
