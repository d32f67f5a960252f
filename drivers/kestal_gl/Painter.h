// Every 2D operation as instances of the flat program, covering exactly the
// pixels the software canvas covers: rectangles and blits are cut to the
// clip; lines, triangles and transformed blits follow the walks of
// graphics/blend/ (LineWalk.h, TriangleWalk.h, QuadWalk.h), a solid line as
// runs of pixels, a gradient line pixel by pixel with the colours worked out
// here, triangles and gradient rectangles row by row, a transformed blit as
// one span per row whose source coordinates the shader steps exactly.
#pragma once

#include <epoxy/gl.h>

#include "drivers/kestal_gl/Batch.h"
#include "graphics/Color.h"
#include "graphics/blend/PixelCanvas.h"

namespace kestal::gl {

// A driver image as the painter sees it: w x h texels at (x, y) of a
// texture, a page shared with other images (drivers/kestal_gl/Atlas.h) or
// one of its own. `translucent` is false only when every texel is known to
// be opaque or fully clear: such an image is drawn without blending.
struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;
  int x = 0, y = 0;
  bool shared = false;
  bool translucent = true;
};

class Painter {
 public:
  Painter(Batch& batch, const ClipRect& clip) : batch_(batch), clip_(clip) {}

  void Point(int x, int y, RGBA c);
  void Line(int x1, int y1, int x2, int y2, RGBA c);
  void GradientLine(int x1, int y1, int x2, int y2, RGBA c1, RGBA c2);
  void Rectangle(int x, int y, int w, int h, RGBA c);
  // Corners: c1 upper left, c2 upper right, c3 lower right, c4 lower left.
  void GradientRectangle(int x, int y, int w, int h, RGBA c1, RGBA c2, RGBA c3, RGBA c4);
  void Triangle(const int x[3], const int y[3], RGBA c);
  void GradientTriangle(const int x[3], const int y[3], const RGBA c[3]);
  // The texture through the mask (opaque white for a plain blit).
  void Blit(const Texture& t, int x, int y, RGBA mask);
  void TransformBlit(const Texture& t, const int x[4], const int y[4], RGBA mask);

 private:
  void Solid(int64_t x0, int64_t y0, int64_t x1, int64_t y1, RGBA c);
  // Row y from column `from` to `to`, coloured Lerp(c1, c2, px - left, n).
  void GradientSpan(int64_t y, int64_t from, int64_t to, int64_t left, int64_t n, RGBA c1, RGBA c2);

  Batch& batch_;
  const ClipRect& clip_;
};

}  // namespace kestal::gl
