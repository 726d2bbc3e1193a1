#include "platform/GLTexture.h"

#include <epoxy/gl.h>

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
  wrap_ = filter_ = -1;
}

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

void GLTexture::Upload(const Texture& t) {
  if (!id_) glGenTextures(1, &id_);
  BindForUpload();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const auto px = t.Pixels();
  const bool sized = px.size() == static_cast<size_t>(t.width()) * static_cast<size_t>(t.height());
  if (!sized || px.empty()) {
    const uint8_t clear[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    width_ = height_ = 1;
  } else if (t.width() == width_ && t.height() == height_) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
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
