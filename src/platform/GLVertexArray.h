#pragma once
// Move-only owner of one vertex array with its vertex and index buffers,
// made and deleted together.
#include <utility>

namespace ws {

class GLVertexArray {
 public:
  GLVertexArray() = default;
  ~GLVertexArray() { Reset(); }
  GLVertexArray(GLVertexArray&& o) noexcept
      : vao_(std::exchange(o.vao_, 0)), vbo_(std::exchange(o.vbo_, 0)), ibo_(std::exchange(o.ibo_, 0)) {}
  GLVertexArray& operator=(GLVertexArray&& o) noexcept {
    if (this != &o) {
      Reset();
      vao_ = std::exchange(o.vao_, 0);
      vbo_ = std::exchange(o.vbo_, 0);
      ibo_ = std::exchange(o.ibo_, 0);
    }
    return *this;
  }
  GLVertexArray(const GLVertexArray&) = delete;
  GLVertexArray& operator=(const GLVertexArray&) = delete;

  // Makes the three objects; returns true when they were just made (the
  // caller then sets up the vertex layout), false when they already existed.
  bool Create();
  // Binds the array and both buffers.
  void Bind() const;
  void Reset();
  explicit operator bool() const { return vao_ != 0; }
  unsigned vao() const { return vao_; }

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace ws
