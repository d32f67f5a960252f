#include "drivers/kestal_gl/Batch.h"

#include <algorithm>
#include <cstddef>

namespace kestal::gl {
namespace {

// Enough to keep draw calls rare, small enough to stream each frame, and
// few enough that every vertex has a 16-bit index.
constexpr size_t kMaxInstances = 16384;

}  // namespace

void Batch::Open(const Programs& programs, Throttle& throttle) {
  Close();
  programs_ = &programs;
  throttle_ = &throttle;
  stream_.Open();
  const GLsizei stride = sizeof(Instance);
  glVertexAttribIPointer(0, 4, GL_INT, stride, reinterpret_cast<void*>(offsetof(Instance, x0)));
  glVertexAttribIPointer(1, 4, GL_UNSIGNED_INT, stride,
                         reinterpret_cast<void*>(offsetof(Instance, a)));
  glVertexAttribIPointer(2, 4, GL_UNSIGNED_INT, stride,
                         reinterpret_cast<void*>(offsetof(Instance, b)));
  glVertexAttribIPointer(3, 4, GL_UNSIGNED_INT, stride,
                         reinterpret_cast<void*>(offsetof(Instance, c)));
  for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
  // Two triangles a rectangle, over its four vertices.
  std::vector<GLushort> quads;
  quads.reserve(kMaxInstances * 6);
  for (size_t v = 0; v < kMaxInstances * 4; v += 4)
    for (size_t corner : {0, 1, 2, 2, 1, 3}) quads.push_back(GLushort(v + corner));
  glGenBuffers(1, &corners_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, corners_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(GLushort)), quads.data(),
               GL_STATIC_DRAW);
  items_.reserve(kMaxInstances * 4);
}

void Batch::Close() {
  stream_.Close();
  if (corners_) glDeleteBuffers(1, &corners_);
  corners_ = 0;
  items_.clear();
  texture_ = 0;
}

void Batch::SetScreen(int width, int height, bool flipped) {
  Flush();
  width_ = width;
  height_ = height;
  flipped_ = flipped;
}

void Batch::Add(Kind kind, const Instance& instance, GLuint texture) {
  if (items_.size() >= kMaxInstances * 4 || kind != kind_ || texture != texture_) Flush();
  kind_ = kind;
  texture_ = texture;
  items_.insert(items_.end(), 4, instance);
}

void Batch::Fill(RGBA c) {
  items_.clear();
  glClearColor(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void Batch::Flush() {
  if (items_.empty()) return;
  if (IsPlain(kind_))
    glDisable(GL_BLEND);
  else
    glEnable(GL_BLEND);
  glUseProgram(programs_->flat[kind_]);
  // Screen pixels to clip space, and GL rows back to screen rows.
  const float w = float(width_), h = float(height_);
  glUniform4f(programs_->flat_place[kind_], 2 / w, flipped_ ? -2 / h : 2 / h, -1,
              flipped_ ? 1 : -1);
  glUniform2f(programs_->flat_rows[kind_], flipped_ ? h : 0, flipped_ ? -1 : 1);
  stream_.Fill(items_.data(), items_.size() * sizeof(Instance));
  glBindTexture(GL_TEXTURE_2D, texture_);
  // In parts, so that the throttle can start the GPU on the first while
  // the rest is prepared.
  const size_t quads = items_.size() / 4;
  for (size_t first = 0; first < quads; first += Throttle::kPart) {
    const size_t n = std::min(Throttle::kPart, quads - first);
    glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(first * 6 * sizeof(GLushort)));
    throttle_->Submitted(n);
  }
  items_.clear();
}

}  // namespace kestal::gl
