/*
 * Streams the interface's vertices and indices to the GPU and draws ranges of them. Upload comes
 * first each frame, since it fills the buffers and leaves bound the vertex array that DrawRange
 * reads from. The byte counts hold the allocated capacity, not the amount in use.
 */
#include "platform/GLUIBuffers.h"

#include "platform/GL.h"

#include <cstddef>
#include <utility>

#include "engine/ui/UIDrawList.h"

namespace ws {

GLUIBuffers::GLUIBuffers(GLUIBuffers&& o) noexcept
    : arrays_(std::move(o.arrays_)),
      vertexBytes_(std::exchange(o.vertexBytes_, 0)),
      indexBytes_(std::exchange(o.indexBytes_, 0)) {}

GLUIBuffers& GLUIBuffers::operator=(GLUIBuffers&& o) noexcept {
  if (this != &o) {
    arrays_ = std::move(o.arrays_);
    vertexBytes_ = std::exchange(o.vertexBytes_, 0);
    indexBytes_ = std::exchange(o.indexBytes_, 0);
  }
  return *this;
}

void GLUIBuffers::Reset() {
  arrays_.Reset();
  // Zero capacity makes the next non-empty Upload allocate storage for the new buffers before
  // writing to them.
  vertexBytes_ = indexBytes_ = 0;
}

void GLUIBuffers::Upload(const UIDrawList& list) {
  const bool made = arrays_.Create();
  arrays_.Bind();
  // The vertex array remembers its attribute layout, so this is needed only once per creation.
  if (made) {
    constexpr GLsizei stride = sizeof(UIVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UIVertex, color)));
  }
  const size_t vb = list.vertices.size() * sizeof(UIVertex);
  const size_t ib = list.indices.size() * sizeof(uint32_t);
  // Grow to the largest frame; smaller frames only rewrite the front.
  if (vb > vertexBytes_) {
    // Half as much again is reserved: 1000 bytes allocate 1500, so a later 1400-byte frame fits.
    // The old contents may go, as the data is rewritten from the start below.
    vertexBytes_ = vb + vb / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes_), nullptr, GL_STREAM_DRAW);
  }
  if (ib > indexBytes_) {
    indexBytes_ = ib + ib / 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes_), nullptr, GL_STREAM_DRAW);
  }
  if (vb) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), list.vertices.data());
  if (ib) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), list.indices.data());
}

void GLUIBuffers::DrawRange(uint32_t first, uint32_t count) const {
  if (!arrays_ || count == 0) return;
  // GL takes a byte offset into the index buffer here: first = 6 becomes 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(uint32_t)));
}

}  // namespace ws
