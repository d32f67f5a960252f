// The canvas itself, points, rectangles, gradient rectangles and grabs.
#include "graphics/blend/PixelCanvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/blend/CanvasMath.h"
#include "graphics/blend/RowKernels.h"

namespace kestal {

using canvas::Clamp64;
using canvas::Lerp;

namespace {

// The corners (inclusive) of the part of the w by h rectangle at (x, y) that
// lies inside `area`, in 64 bits so that far-off rectangles cannot overflow.
struct Corners {
  int64_t x0, y0, x1, y1;
};

// Intersects on each axis by the larger start and the smaller inclusive end. With x = -3, w = 5
// and area.left = 0, columns -3..1 become 0..1. A false return means nothing overlaps, and r then
// holds crossed bounds that must not be walked.
bool Overlap(const ClipRect& area, int x, int y, int w, int h, Corners& r) {
  r.x0 = std::max<int64_t>(x, area.left);
  r.y0 = std::max<int64_t>(y, area.top);
  r.x1 = std::min<int64_t>(int64_t(x) + w - 1, area.right);
  r.y1 = std::min<int64_t>(int64_t(y) + h - 1, area.bottom);
  return r.x0 <= r.x1 && r.y0 <= r.y1;
}

}  // namespace

PixelCanvas::PixelCanvas(RGBA* p, int w, int h) : pixels(p), width(w), height(h) { ResetClip(); }

void PixelCanvas::ResetClip() { clip = ClipRect{0, 0, width - 1, height - 1}; }

void PixelCanvas::SetClip(int x, int y, int w, int h) {
  const int64_t right = int64_t(x) + w - 1, bottom = int64_t(y) + h - 1;
  // The starts may reach width or height and the ends may drop to -1, so a rectangle wholly off
  // one side gives right < left or bottom < top. At width 100, x = 200 and w = 10 give left 100,
  // right 99, which is empty.
  clip.left = int(Clamp64(x, 0, width));
  clip.top = int(Clamp64(y, 0, height));
  clip.right = int(Clamp64(right, -1, width - 1));
  clip.bottom = int(Clamp64(bottom, -1, height - 1));
}

void PixelCanvas::GetClip(int* x, int* y, int* w, int* h) const {
  const bool empty = clip.right < clip.left || clip.bottom < clip.top;
  if (x) *x = clip.left;
  if (y) *y = clip.top;
  if (w) *w = empty ? 0 : clip.right - clip.left + 1;
  if (h) *h = empty ? 0 : clip.bottom - clip.top + 1;
}

void DrawPoint(PixelCanvas& c, int x, int y, RGBA color, BlendMode mode) {
  if (x < c.clip.left || x > c.clip.right || y < c.clip.top || y > c.clip.bottom) return;
  DrawColor(c.Row(y)[x], color, mode);
}

void DrawRectangle(PixelCanvas& c, int x, int y, int w, int h, RGBA color, BlendMode mode) {
  Corners r;
  if (w <= 0 || h <= 0 || !Overlap(c.clip, x, y, w, h, r)) return;
  const int n = int(r.x1 - r.x0 + 1);
  // A full-width span has to start at column 0, and rows have no gaps, so the next row follows
  // directly. The product is formed in 64 bits and must fit the int count that FillRowMode takes.
  if (n == c.width && (r.y1 - r.y0 + 1) * n <= INT32_MAX) {  // whole rows are one run
    FillRowMode(c.Row(int(r.y0)), int((r.y1 - r.y0 + 1) * n), color, mode);
    return;
  }
  for (int64_t row = r.y0; row <= r.y1; ++row)
    FillRowMode(c.Row(int(row)) + r.x0, n, color, mode);
}

void DrawGradientRectangle(PixelCanvas& c, int x, int y, int w, int h, RGBA c1, RGBA c2, RGBA c3,
                           RGBA c4, BlendMode mode) {
  Corners r;
  if (w <= 0 || h <= 0 || !Overlap(c.clip, x, y, w, h, r)) return;
  for (int64_t py = r.y0; py <= r.y1; ++py) {
    // Weights count from the unclipped x and y, so clipping does not shift the gradient. The
    // divisor is h, not h - 1: for h = 4 the last row has weight 3/4, and a channel going from 0
    // to 255 runs 0, 63, 127, 191.
    const RGBA left = Lerp(c1, c4, py - y, h), right = Lerp(c2, c3, py - y, h);
    RGBA* row = c.Row(int(py));
    for (int64_t px = r.x0; px <= r.x1; ++px)
      DrawColor(row[px], Lerp(left, right, px - x, w), mode);
  }
}

// out needs room for w * h pixels. It is cleared first, so only the part inside the buffer has to
// be copied.
void Grab(const PixelCanvas& c, int x, int y, int w, int h, RGBA* out) {
  if (w <= 0 || h <= 0) return;
  std::fill(out, out + size_t(w) * size_t(h), kTransparentBlack);
  Corners r;
  if (!Overlap(ClipRect{0, 0, c.width - 1, c.height - 1}, x, y, w, h, r)) return;
  // The offset r.x0 - x keeps pixels in place when the rectangle starts left of the buffer: x =
  // -2, w = 5 copies three pixels to out columns 2..4.
  for (int64_t row = r.y0; row <= r.y1; ++row)
    std::memcpy(out + size_t(row - y) * w + (r.x0 - x), c.Row(int(row)) + r.x0,
                size_t(r.x1 - r.x0 + 1) * sizeof(RGBA));
}

}  // namespace kestal
