/*
 * Makes, binds and deletes one vertex array with its two buffers, where a name of 0 means none.
 */
#include "platform/GLVertexArray.h"

#include "platform/GL.h"

namespace ws {

bool GLVertexArray::Create() {
  if (vao_) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  return true;
}

void GLVertexArray::Bind() const {
  // The array goes first, because the element buffer binding is stored in whichever vertex array
  // is bound.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
}

void GLVertexArray::Reset() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
}

}  // namespace ws
