/*
 * Packs a mesh's separate channels into one interleaved buffer, sends it with the indices to the
 * GPU and draws it. Upload checks the indices, fills the caller's scratch buffer and then replaces
 * the buffer contents; Draw relies on the index count that Upload left behind. Both need a current
 * GL context.
 */
#include "platform/GLMesh.h"

#include "platform/GL.h"

#include <utility>

#include "engine/Mesh.h"

namespace ws {
namespace {
// Position, normal, uv, uv2 and colour: 14 floats. The order must match the array in Upload and
// its attribute sizes.
constexpr int kFloatsPerVertex = 3 + 3 + 2 + 2 + 4;
}

// The source is left with version 0 and no indices, so drawing it does nothing.
GLMesh::GLMesh(GLMesh&& o) noexcept
    : version(std::exchange(o.version, 0)),
      arrays_(std::move(o.arrays_)),
      indexCount_(std::exchange(o.indexCount_, 0)) {}

GLMesh& GLMesh::operator=(GLMesh&& o) noexcept {
  if (this != &o) {
    version = std::exchange(o.version, 0);
    arrays_ = std::move(o.arrays_);
    indexCount_ = std::exchange(o.indexCount_, 0);
  }
  return *this;
}

void GLMesh::Reset() {
  arrays_.Reset();
  indexCount_ = 0;
}

bool GLMesh::Upload(const Mesh& mesh, std::vector<float>& scratch) {
  // Recorded before the index check, so a caller comparing versions does not retry a bad mesh
  // until it changes.
  version = mesh.Version();
  const size_t n = mesh.vertices.size();
  const size_t triIndices = mesh.triangles.size() - mesh.triangles.size() % 3;
  // Checked before any GL call: an index past the end would make the GPU read outside the vertex
  // buffer.
  for (size_t i = 0; i < triIndices; ++i) {
    const int k = mesh.triangles[i];
    if (k < 0 || static_cast<size_t>(k) >= n) {
      indexCount_ = 0;
      return false;
    }
  }
  scratch.resize(n * kFloatsPerVertex);
  float* out = scratch.data();
  for (size_t i = 0; i < n; ++i) {
    const Vector3 p = mesh.vertices[i];
    const Vector3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 0, -1);
    const Vector2 t0 = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0);
    const Vector2 t1 = i < mesh.uv2.size() ? mesh.uv2[i] : Vector2(0);
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color(1);
    const float v[kFloatsPerVertex] = {p.x,  p.y,  p.z,  nrm.x, nrm.y, nrm.z, t0.x,
                                       t0.y, t1.x, t1.y, c.r,   c.g,   c.b,   c.a};
    for (float f : v) *out++ = f;
  }
  const bool made = arrays_.Create();
  arrays_.Bind();
  // The vertex array remembers the attribute layout, so it is set once, while the new buffers are
  // bound; later uploads replace only the data.
  if (made) {
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[5] = {3, 3, 2, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 5; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offset * sizeof(float)));
      // Offsets count floats: 0, 3, 6, 8 and 10 for attributes 0 to 4.
      offset += static_cast<size_t>(sizes[a]);
    }
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
               GL_DYNAMIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triIndices * sizeof(int)), mesh.triangles.data(),
               GL_DYNAMIC_DRAW);
  // Unbound so that a later index buffer binding cannot change this vertex array.
  glBindVertexArray(0);
  indexCount_ = static_cast<int>(triIndices);
  return true;
}

void GLMesh::Draw() const {
  if (!arrays_ || indexCount_ == 0) return;
  glBindVertexArray(arrays_.vao());
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace ws
