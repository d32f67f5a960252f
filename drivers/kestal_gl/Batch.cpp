/*
 * Collects rectangles and draws them as instances of a four-vertex strip. Add gathers instances
 * until a new kind, a new image or a full queue forces a Flush, which picks the program by kind,
 * uploads the queue and makes one draw call. Open must run first, since Flush uses the programs
 * and throttle it stores.
 */
#include "drivers/kestal_gl/Batch.h"

#include <cstddef>

namespace kestal::gl {
namespace {

// Enough to keep draw calls rare, small enough to stream each frame.
constexpr size_t kMaxInstances = 16384;

}  // namespace

void Batch::Open(const Programs& programs, Throttle& throttle) {
  Close();
  programs_ = &programs;
  throttle_ = &throttle;
  // Each glVertexAttribIPointer call below records the buffer bound at that moment, so the stream
  // is opened first.
  stream_.Open();
  const GLsizei stride = sizeof(Instance);
  glVertexAttribIPointer(0, 4, GL_INT, stride, reinterpret_cast<void*>(offsetof(Instance, x0)));
  glVertexAttribIPointer(1, 4, GL_UNSIGNED_INT, stride,
                         reinterpret_cast<void*>(offsetof(Instance, a)));
  glVertexAttribIPointer(2, 4, GL_UNSIGNED_INT, stride,
                         reinterpret_cast<void*>(offsetof(Instance, b)));
  glVertexAttribIPointer(3, 4, GL_UNSIGNED_INT, stride,
                         reinterpret_cast<void*>(offsetof(Instance, c)));
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    // One step per instance, so the strip's four vertices see the same rectangle.
    glVertexAttribDivisor(i, 1);
  }
  items_.reserve(kMaxInstances);
}

void Batch::Close() {
  stream_.Close();
  items_.clear();
  texture_ = 0;
}

void Batch::SetScreen(int width, int height) {
  // What is queued was placed for the old size, which Flush still sends to the program.
  Flush();
  width_ = width;
  height_ = height;
}

void Batch::Add(Kind kind, const Instance& instance, GLuint texture) {
  // Flush reads kind_ and texture_, so it runs before they take the new values.
  if (items_.size() >= kMaxInstances || kind != kind_ || texture != texture_) Flush();
  kind_ = kind;
  texture_ = texture;
  items_.push_back(instance);
}

void Batch::Flush() {
  if (items_.empty()) return;
  glUseProgram(programs_->flat[kind_]);
  glUniform2f(programs_->flat_screen[kind_], float(width_), float(height_));
  stream_.Fill(items_.data(), items_.size() * sizeof(Instance));
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(items_.size()));
  throttle_->Submitted(items_.size());
  items_.clear();
}

}  // namespace kestal::gl
