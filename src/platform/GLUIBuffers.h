#pragma once
// Move-only owner of the streamed vertex and index buffers of the interface
// pass; they grow to the largest frame seen and are refilled every frame.
#include <cstddef>
#include <cstdint>

#include "platform/GLVertexArray.h"

namespace ws {

class UIDrawList;

class GLUIBuffers {
 public:
  GLUIBuffers() = default;
  GLUIBuffers(GLUIBuffers&& other) noexcept;
  GLUIBuffers& operator=(GLUIBuffers&& other) noexcept;
  GLUIBuffers(const GLUIBuffers&) = delete;
  GLUIBuffers& operator=(const GLUIBuffers&) = delete;

  // Copies the list's vertices and indices and leaves the vertex array bound.
  void Upload(const UIDrawList& list);
  // Draws `count` indices from `first` (the bound vertex array's).
  void DrawRange(uint32_t first, uint32_t count) const;
  void Reset();

 private:
  GLVertexArray arrays_;
  size_t vertexBytes_ = 0, indexBytes_ = 0;
};

}  // namespace ws
