// The queue of 2D drawing: every operation becomes rectangles of whole
// pixels (instances), drawn in order by the flat program in as few draw
// calls as the images allow. A batch holds instances of at most one image;
// solid and gradient instances join any batch.
//
// Instance words by kind (a, b, c are the shader's three uvec4):
//   kSolid     a = kind, colour
//   kGradient  a = kind, den; b = r0 per channel; c = start | num << 8 |
//              q0 << 16 | falling << 24 per channel (the span's colour at
//              column x0 + j is start +- floor((k0 + j) * num / den), q0 and
//              r0 being k0 * num's quotient and remainder)
//   kBlit      a = kind, mask, texel x and y at the rectangle's (x0, y0)
//   kSpanBlit  a = kind, mask, den; b = u0, v0, du, dv (|d| | sign << 31);
//              c = q0 and r0 of u, q0 and r0 of v: the transformed blit's
//              source coordinates stepped like the gradient's colours
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace kestal::gl {

enum Kind : uint32_t { kSolid = 0, kGradient = 1, kBlit = 2, kSpanBlit = 3 };

struct Instance {
  int32_t x0, y0, x1, y1;  // the pixels covered, inclusive
  uint32_t a[4] = {}, b[4] = {}, c[4] = {};
};

class Batch {
 public:
  // `program` is the flat program, `screen` its screen-size uniform.
  void Open(GLuint program, GLint screen);
  void Close();
  void SetScreen(int width, int height);

  // Queues one instance; `texture` is the image it samples, 0 for none.
  void Add(const Instance& instance, GLuint texture = 0);
  // Draws what is queued into the bound frame buffer, in order.
  void Flush();
  bool empty() const { return items_.empty(); }
  bool Uses(GLuint texture) const { return !items_.empty() && texture == texture_; }

 private:
  std::vector<Instance> items_;
  GLuint texture_ = 0;
  GLuint program_ = 0;
  GLint screen_ = -1;
  int width_ = 0, height_ = 0;
  GLuint vao_ = 0, buffer_ = 0;
};

}  // namespace kestal::gl
