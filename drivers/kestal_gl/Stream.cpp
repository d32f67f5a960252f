/*
 * Creates, refills and frees one vertex array and its buffer. Fill needs an earlier Open, and
 * reopening makes new objects whose attributes must be described again.
 */
#include "drivers/kestal_gl/Stream.h"

namespace kestal::gl {

void Stream::Open() {
  Close();
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
}

void Stream::Close() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  // Zeroed names make a repeated Close harmless.
  buffer_ = vao_ = 0;
}

void Stream::Fill(const void* data, size_t bytes) {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
}

}  // namespace kestal::gl
