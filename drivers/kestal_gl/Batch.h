// The queue of 2D drawing: every operation becomes rectangles of whole
// pixels (instances), drawn in order by the flat programs in as few draw
// calls as the kinds and images allow: a batch holds instances of one kind
// and at most one image.
//
// Instance words by kind (a, b, c are the shader's three uvec4; a plain kind
// has its shape's words):
//   kSolid     a = colour
//   kGradient  a = den; b = r0 per channel; c = start | num << 8 |
//              q0 << 16 | falling << 24 per channel (the span's colour at
//              column x0 + j is start +- floor((k0 + j) * num / den), q0 and
//              r0 being k0 * num's quotient and remainder)
//   kBlit      a = mask, texel x and y at the rectangle's (x0, y0)
//   kSpanBlit  a = mask, den; b = u0, v0, du, dv (|d| | sign << 31);
//              c = q0 and r0 of u, q0 and r0 of v: the transformed blit's
//              source coordinates stepped like the gradient's colours
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "drivers/kestal_gl/Shaders.h"
#include "drivers/kestal_gl/Stream.h"
#include "drivers/kestal_gl/Throttle.h"
#include "graphics/Color.h"

namespace kestal::gl {

struct Instance {
  int32_t x0, y0, x1, y1;  // the pixels covered, inclusive
  uint32_t a[4] = {}, b[4] = {}, c[4] = {};
};

class Batch {
 public:
  // Every draw call is reported to `throttle`.
  void Open(const Programs& programs, Throttle& throttle);
  void Close();
  // `flipped` when GL's rows run bottom-up on the screen (Screen::flipped).
  void SetScreen(int width, int height, bool flipped);
  int width() const { return width_; }
  int height() const { return height_; }

  // Queues one instance; `texture` is the image it samples, 0 for none.
  void Add(Kind kind, const Instance& instance, GLuint texture = 0);
  // Makes every pixel of the screen `c`, which hides all that is queued.
  void Fill(RGBA c);
  // Draws what is queued into the bound frame buffer, in order.
  void Flush();
  bool empty() const { return words_.empty(); }
  bool Uses(GLuint texture) const { return !words_.empty() && texture == texture_; }

 private:
  // Four copies of each instance, one per corner, of the words its kind reads.
  std::vector<uint32_t> words_;
  GLuint corners_ = 0;  // the index buffer of every rectangle's two triangles
  Kind kind_ = kSolid;
  GLuint texture_ = 0;
  const Programs* programs_ = nullptr;
  Throttle* throttle_ = nullptr;
  int width_ = 0, height_ = 0;
  bool flipped_ = false;
  Stream stream_;
};

}  // namespace kestal::gl
