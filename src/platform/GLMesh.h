#pragma once
// Move-only owner of a mesh on the GPU: one vertex array with an interleaved
// buffer (position, normal, uv, uv2, colour) and an index buffer.
#include <cstdint>
#include <vector>

#include "platform/GLVertexArray.h"

namespace ws {

class Mesh;

class GLMesh {
 public:
  GLMesh() = default;
  GLMesh(GLMesh&& other) noexcept;
  GLMesh& operator=(GLMesh&& other) noexcept;
  GLMesh(const GLMesh&) = delete;
  GLMesh& operator=(const GLMesh&) = delete;

  // Uploads `mesh`, filling missing channels with defaults (normal towards
  // the camera, white). A mesh whose indices point past its vertices draws
  // nothing (false). `scratch` is the caller's reusable staging buffer.
  bool Upload(const Mesh& mesh, std::vector<float>& scratch);
  // Draws every triangle with the bound program.
  void Draw() const;
  int indexCount() const { return indexCount_; }
  // The mesh version this copy was made from.
  uint64_t version = 0;
  void Reset();

 private:
  GLVertexArray arrays_;
  int indexCount_ = 0;
};

}  // namespace ws
