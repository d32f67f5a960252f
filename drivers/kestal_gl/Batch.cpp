#include "drivers/kestal_gl/Batch.h"

#include <algorithm>
#include <cstddef>

namespace kestal::gl {
namespace {

// Enough to keep draw calls rare, small enough to stream each frame, and
// few enough that every vertex has a 16-bit index.
constexpr size_t kMaxInstances = 16384;

// The words of an instance that a kind reads: the rectangle and `a`, or all.
constexpr size_t kShort = 8, kLong = sizeof(Instance) / sizeof(uint32_t);
size_t WordsOf(Kind k) {
  return ShapeOf(k) == kGradient || ShapeOf(k) == kSpanBlit ? kLong : kShort;
}

// Points the attributes at vertices of `words` words; a short vertex has
// no b and c, which its programs do not read.
void Describe(size_t words) {
  const GLsizei stride = GLsizei(words * sizeof(uint32_t));
  const GLuint attributes = words == kLong ? 4 : 2;
  for (GLuint i = 0; i < 4; ++i) {
    if (i < attributes) {
      glEnableVertexAttribArray(i);
      glVertexAttribIPointer(i, 4, i == 0 ? GL_INT : GL_UNSIGNED_INT, stride,
                             reinterpret_cast<void*>(i * 4 * sizeof(uint32_t)));
    } else {
      glDisableVertexAttribArray(i);
    }
  }
}

}  // namespace

void Batch::Open(const Programs& programs, Throttle& throttle) {
  Close();
  programs_ = &programs;
  throttle_ = &throttle;
  stream_.Open();
  // Two triangles a rectangle, over its four vertices.
  std::vector<GLushort> quads;
  quads.reserve(kMaxInstances * 6);
  for (size_t v = 0; v < kMaxInstances * 4; v += 4)
    for (size_t corner : {0, 1, 2, 2, 1, 3}) quads.push_back(GLushort(v + corner));
  glGenBuffers(1, &corners_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, corners_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(GLushort)), quads.data(),
               GL_STATIC_DRAW);
  words_.reserve(kMaxInstances * 4 * kLong);
}

void Batch::Close() {
  stream_.Close();
  if (corners_) glDeleteBuffers(1, &corners_);
  corners_ = 0;
  words_.clear();
  texture_ = 0;
}

void Batch::SetScreen(int width, int height, bool flipped) {
  Flush();
  width_ = width;
  height_ = height;
  flipped_ = flipped;
}

void Batch::Add(Kind kind, const Instance& instance, GLuint texture) {
  const size_t words = WordsOf(kind);
  if (words_.size() >= kMaxInstances * 4 * words || kind != kind_ || texture != texture_) Flush();
  kind_ = kind;
  texture_ = texture;
  const auto* first = reinterpret_cast<const uint32_t*>(&instance);
  for (int corner = 0; corner < 4; ++corner) words_.insert(words_.end(), first, first + words);
}

void Batch::Fill(RGBA c) {
  words_.clear();
  glClearColor(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void Batch::Flush() {
  if (words_.empty()) return;
  if (IsPlain(kind_))
    glDisable(GL_BLEND);
  else
    glEnable(GL_BLEND);
  glUseProgram(programs_->flat[kind_]);
  // Screen pixels to clip space, and GL rows back to screen rows.
  const float w = float(width_), h = float(height_);
  glUniform4f(programs_->flat_place[kind_], 2 / w, flipped_ ? -2 / h : 2 / h, -1,
              flipped_ ? 1 : -1);
  glUniform2i(programs_->flat_rows[kind_], flipped_ ? height_ - 1 : 0, flipped_ ? -1 : 1);
  stream_.Fill(words_.data(), words_.size() * sizeof(uint32_t));
  Describe(WordsOf(kind_));
  glBindTexture(GL_TEXTURE_2D, texture_);
  // In parts, so that the throttle can start the GPU on the first while
  // the rest is prepared.
  const size_t quads = words_.size() / (4 * WordsOf(kind_));
  for (size_t first = 0; first < quads; first += Throttle::kPart) {
    const size_t n = std::min(Throttle::kPart, quads - first);
    glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(first * 6 * sizeof(GLushort)));
    throttle_->Submitted(n);
  }
  words_.clear();
}

}  // namespace kestal::gl
