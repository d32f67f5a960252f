/*
 * Cuts 2D shapes and images to the clip rectangle and hands the result to the batch as instances
 * with inclusive corners. Shapes of one colour end in Solid and row gradients in GradientSpan,
 * while the two blits fill in their instances themselves. Lines, triangles and transformed blits
 * get their pixels or rows from the canvas walks through callbacks. The divisions behind a
 * gradient or a transformed blit are begun here in integers, so that a span cut by the clip keeps
 * the values it would have had uncut. The batch and the clip are held by reference, so each call
 * uses the clip in force at that moment.
 */
#include "drivers/kestal_gl/Painter.h"

#include <algorithm>
#include <cstdint>

#include "graphics/blend/CanvasMath.h"
#include "graphics/blend/LineWalk.h"
#include "graphics/blend/QuadWalk.h"
#include "graphics/blend/TriangleWalk.h"

namespace kestal::gl {
namespace {

using canvas::EdgeEnd;
using canvas::Lerp;

uint32_t Pack(RGBA c) {
  return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16 |
         uint32_t(c.alpha) << 24;
}

uint8_t Channel(RGBA c, int i) {
  const uint8_t v[4] = {c.red, c.green, c.blue, c.alpha};
  return v[i];
}

// |d| with the sign in the top bit, and k0 * |d|'s quotient and remainder by
// den, for a coordinate the shader steps from column k0 of a span.
struct Stepped {
  // num holds the magnitude in its low 31 bits, so a difference must stay below 2^31.
  uint32_t num, q0, r0;
};

// The magnitude is divided rather than d itself, so negative steps round toward zero just as
// positive ones do. For d = -5, k0 = 3 and den = 4 the product is 15, which gives q0 = 3, r0 = 3
// and num = 0x80000005. den must not be 0.
Stepped Step(int64_t d, int64_t k0, int64_t den) {
  const int64_t num = d < 0 ? -d : d;
  const int64_t p = k0 * num;
  return {uint32_t(num) | (d < 0 ? 0x80000000u : 0u), uint32_t(p / den), uint32_t(p % den)};
}

// A line's pixels as runs along a row or a column, each pixel in one run;
// emit(x0, y0, x1, y1) gets each run.
template <typename Emit>
class Runs {
 public:
  explicit Runs(Emit emit) : emit_(emit) {}
  // The last run has no following pixel to push it out, so it is emitted when the object goes out
  // of scope.
  ~Runs() { Flush(); }
  void Add(int64_t x, int64_t y) {
    // A run grows at either end, since a line may be walked in both directions. A single pixel can
    // still become a row or a column; the second pixel settles which.
    if (any_ && y0_ == y1_ && y == y0_ && (x == x1_ + 1 || x == x0_ - 1)) {
      x0_ = std::min(x0_, x), x1_ = std::max(x1_, x);
    } else if (any_ && x0_ == x1_ && x == x0_ && (y == y1_ + 1 || y == y0_ - 1)) {
      y0_ = std::min(y0_, y), y1_ = std::max(y1_, y);
    } else {
      Flush();
      x0_ = x1_ = x, y0_ = y1_ = y, any_ = true;
    }
  }

 private:
  void Flush() {
    if (any_) emit_(x0_, y0_, x1_, y1_);
    any_ = false;
  }
  Emit emit_;
  bool any_ = false;
  int64_t x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};

// Whether the texels of `t` through `mask` only replace pixels or leave them.
bool Plain(const Texture& t, RGBA mask) { return !t.translucent && mask.alpha == 255; }

// An opaque white mask changes no texel, so that case gets a kind of its own; an opaque coloured
// mask still tints but needs no blending.
Kind BlitKind(const Texture& t, RGBA mask) {
  if (!Plain(t, mask)) return kBlit;
  return mask == kOpaqueWhite ? kCopy : kPlainBlit;
}

}  // namespace

void Painter::Solid(int64_t x0, int64_t y0, int64_t x1, int64_t y1, RGBA c) {
  Instance in{int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1)};
  in.a[0] = Pack(c);
  batch_.Add(c.alpha == 255 ? kPlainSolid : kSolid, in);
}

void Painter::GradientSpan(int64_t y, int64_t from, int64_t to, int64_t left, int64_t n, RGBA c1,
                           RGBA c2) {
  Instance in{int32_t(from), int32_t(y), int32_t(to), int32_t(y)};
  // A span with n = 0 has no length to divide by: it takes den = 1 and differences of 0, and so
  // shows c1.
  const int64_t den = n > 0 ? n : 1;
  in.a[0] = uint32_t(den);
  for (int i = 0; i < 4; ++i) {
    const int start = Channel(c1, i);
    const Stepped s = Step(n > 0 ? Channel(c2, i) - start : 0, from - left, den);
    in.b[i] = s.r0;
    // Start, magnitude and quotient take a byte each, with the sign in bit 24. The quotient fits
    // because from - left is at most n. Going from 200 to 100 over n = 8, starting 3 columns in,
    // the product is 300: the quotient is 37, the remainder 4, and the sign bit is set.
    in.c[i] = uint32_t(start) | (s.num & 255u) << 8 | s.q0 << 16 | (s.num >> 31) << 24;
  }
  batch_.Add(kGradient, in);
}

void Painter::Point(int x, int y, RGBA c) {
  if (x >= clip_.left && x <= clip_.right && y >= clip_.top && y <= clip_.bottom)
    Solid(x, y, x, y, c);
}

void Painter::Line(int x1, int y1, int x2, int y2, RGBA c) {
  // Solid is called from within Add as runs end, and once more for the last run when runs is
  // destroyed on return.
  Runs runs([&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) { Solid(x0, y0, x1, y1, c); });
  canvas::WalkLine(clip_, x1, y1, x2, y2, [&](int64_t x, int64_t y, bool) { runs.Add(x, y); });
}

void Painter::GradientLine(int x1, int y1, int x2, int y2, RGBA c1, RGBA c2) {
  // Widened before subtracting, since the distance between two int coordinates can overflow an
  // int.
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  canvas::WalkLine(clip_, x1, y1, x2, y2, [&](int64_t x, int64_t y, bool in_x) {
    // in_x selects the axis along which the colour advances. Positions are measured from the uncut
    // first end point, so clipping does not shift the colours.
    Solid(x, y, x, y, in_x ? Lerp(c1, c2, x - x1, dx) : Lerp(c1, c2, y - y1, dy));
  });
}

void Painter::Rectangle(int x, int y, int w, int h, RGBA c) {
  if (w <= 0 || h <= 0) return;
  const int64_t x0 = std::max<int64_t>(x, clip_.left), y0 = std::max<int64_t>(y, clip_.top);
  // The last column is x + w - 1, worked out in 64 bits so that a large x and w cannot wrap. With
  // x = -5 and w = 10 it is 4.
  const int64_t x1 = std::min<int64_t>(int64_t(x) + w - 1, clip_.right);
  const int64_t y1 = std::min<int64_t>(int64_t(y) + h - 1, clip_.bottom);
  if (x0 > x1 || y0 > y1) return;
  // An opaque rectangle over the whole screen (the clear after each flip)
  // is a clear of the frame buffer.
  if (c.alpha == 255 && x0 == 0 && y0 == 0 && x1 == batch_.width() - 1 && y1 == batch_.height() - 1)
    batch_.Fill(c);
  else
    Solid(x0, y0, x1, y1, c);
}

void Painter::GradientRectangle(int x, int y, int w, int h, RGBA c1, RGBA c2, RGBA c3, RGBA c4) {
  if (w <= 0 || h <= 0) return;
  const int64_t x0 = std::max<int64_t>(x, clip_.left), y0 = std::max<int64_t>(y, clip_.top);
  const int64_t x1 = std::min<int64_t>(int64_t(x) + w - 1, clip_.right);
  const int64_t y1 = std::min<int64_t>(int64_t(y) + h - 1, clip_.bottom);
  if (x0 > x1) return;
  // Colours are measured from the uncut y over h rows, so the last row stops one step short of the
  // lower corners: with h = 4 the rows lie at 0, 1/4, 2/4 and 3/4. An empty range of rows simply
  // skips the loop.
  for (int64_t py = y0; py <= y1; ++py)
    GradientSpan(py, x0, x1, x, w, Lerp(c1, c4, py - y, h), Lerp(c2, c3, py - y, h));
}

void Painter::Triangle(const int x[3], const int y[3], RGBA c) {
  canvas::WalkTriangle(clip_, {x[0], y[0], c}, {x[1], y[1], c}, {x[2], y[2], c}, false,
                       [&](int64_t row, int64_t left, int64_t right, RGBA, RGBA) {
                         // The row's ends are cut to the clip's columns here, which can leave
                         // nothing of it.
                         left = std::max<int64_t>(left, clip_.left);
                         right = std::min<int64_t>(right, clip_.right);
                         if (left <= right) Solid(left, row, right, row, c);
                       });
}

void Painter::GradientTriangle(const int x[3], const int y[3], const RGBA c[3]) {
  canvas::WalkTriangle(clip_, {x[0], y[0], c[0]}, {x[1], y[1], c[1]}, {x[2], y[2], c[2]}, true,
                       [&](int64_t row, int64_t left, int64_t right, RGBA lc, RGBA rc) {
                         const int64_t from = std::max<int64_t>(left, clip_.left);
                         const int64_t to = std::min<int64_t>(right, clip_.right);
                         // The uncut left end and length go along with the cut range, to keep the
                         // colours in place. Dividing by right - left, not the pixel count, lets
                         // the last pixel reach rc.
                         if (from <= to) GradientSpan(row, from, to, left, right - left, lc, rc);
                       });
}

void Painter::Blit(const Texture& t, int x, int y, RGBA mask) {
  if (!t.id || t.width <= 0 || t.height <= 0) return;
  const int64_t x0 = std::max<int64_t>(x, clip_.left), y0 = std::max<int64_t>(y, clip_.top);
  const int64_t x1 = std::min<int64_t>(int64_t(x) + t.width - 1, clip_.right);
  const int64_t y1 = std::min<int64_t>(int64_t(y) + t.height - 1, clip_.bottom);
  if (x0 > x1 || y0 > y1) return;
  Instance in{int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1)};
  in.a[0] = Pack(mask);
  // The first texel skips what the clip cut off and adds the image's place in its texture. With x
  // = -3, a clip starting at 0 and t.x = 64, it is 67.
  in.a[1] = uint32_t(x0 - x + t.x);
  in.a[2] = uint32_t(y0 - y + t.y);
  batch_.Add(BlitKind(t, mask), in, t.id);
}

void Painter::TransformBlit(const Texture& t, const int x[4], const int y[4], RGBA mask) {
  if (!t.id) return;
  canvas::WalkQuad(
      clip_, t.width, t.height, x, y,
      [&](int64_t row, int64_t from, int64_t to, const EdgeEnd& lo, const EdgeEnd& hi) {
        // k0 counts the columns from the row's uncut left edge to the first one drawn, so the
        // source position at `from` is the same with or without clipping.
        const int64_t den = hi.x - lo.x, k0 = from - lo.x;
        const Stepped u = Step(hi.u - lo.u, k0, den), v = Step(hi.v - lo.v, k0, den);
        Instance in{int32_t(from), int32_t(row), int32_t(to), int32_t(row)};
        in.a[0] = Pack(mask);
        in.a[1] = uint32_t(den);
        // Only the start needs the image's place in the texture; the differences are the same
        // anywhere on a page.
        in.b[0] = uint32_t(lo.u + t.x);
        in.b[1] = uint32_t(lo.v + t.y);
        in.b[2] = u.num;
        in.b[3] = v.num;
        in.c[0] = u.q0;
        in.c[1] = u.r0;
        in.c[2] = v.q0;
        in.c[3] = v.r0;
        batch_.Add(Plain(t, mask) ? kPlainSpanBlit : kSpanBlit, in, t.id);
      });
}

}  // namespace kestal::gl
