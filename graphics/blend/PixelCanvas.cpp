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

PixelCanvas::PixelCanvas(RGBA* p, int w, int h) : pixels(p), width(w), height(h) { ResetClip(); }

void PixelCanvas::ResetClip() { clip = ClipRect{0, 0, width - 1, height - 1}; }

void PixelCanvas::SetClip(int x, int y, int w, int h) {
  const int64_t right = int64_t(x) + w - 1, bottom = int64_t(y) + h - 1;
  clip.left = int(Clamp64(x, 0, width));
  clip.top = int(Clamp64(y, 0, height));
  clip.right = int(Clamp64(right, -1, width - 1));
  clip.bottom = int(Clamp64(bottom, -1, height - 1));
}

void DrawPoint(PixelCanvas& c, int x, int y, RGBA color, BlendMode mode) {
  if (x < c.clip.left || x > c.clip.right || y < c.clip.top || y > c.clip.bottom) return;
  DrawColor(c.Row(y)[x], color, mode);
}

void DrawRectangle(PixelCanvas& c, int x, int y, int w, int h, RGBA color, BlendMode mode) {
  if (w <= 0 || h <= 0) return;
  const ClipRect& k = c.clip;
  const int64_t x0 = std::max<int64_t>(x, k.left), y0 = std::max<int64_t>(y, k.top);
  const int64_t x1 = std::min<int64_t>(int64_t(x) + w - 1, k.right);
  const int64_t y1 = std::min<int64_t>(int64_t(y) + h - 1, k.bottom);
  if (x0 > x1 || y0 > y1) return;
  const int n = int(x1 - x0 + 1);
  if (n == c.width && (y1 - y0 + 1) * n <= INT32_MAX) {  // whole rows are one run
    FillRowMode(c.Row(int(y0)), int((y1 - y0 + 1) * n), color, mode);
    return;
  }
  for (int64_t row = y0; row <= y1; ++row) FillRowMode(c.Row(int(row)) + x0, n, color, mode);
}

void DrawGradientRectangle(PixelCanvas& c, int x, int y, int w, int h, RGBA c1, RGBA c2, RGBA c3,
                           RGBA c4, BlendMode mode) {
  if (w <= 0 || h <= 0) return;
  const ClipRect& k = c.clip;
  const int64_t x0 = std::max<int64_t>(x, k.left), y0 = std::max<int64_t>(y, k.top);
  const int64_t x1 = std::min<int64_t>(int64_t(x) + w - 1, k.right);
  const int64_t y1 = std::min<int64_t>(int64_t(y) + h - 1, k.bottom);
  if (x0 > x1 || y0 > y1) return;
  for (int64_t py = y0; py <= y1; ++py) {
    const RGBA left = Lerp(c1, c4, py - y, h), right = Lerp(c2, c3, py - y, h);
    RGBA* row = c.Row(int(py));
    for (int64_t px = x0; px <= x1; ++px) DrawColor(row[px], Lerp(left, right, px - x, w), mode);
  }
}

void Grab(const PixelCanvas& c, int x, int y, int w, int h, RGBA* out) {
  if (w <= 0 || h <= 0) return;
  std::fill(out, out + size_t(w) * size_t(h), kTransparentBlack);
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(x) + w - 1, c.width - 1);
  const int64_t y1 = std::min<int64_t>(int64_t(y) + h - 1, c.height - 1);
  if (x0 > x1 || y0 > y1) return;
  for (int64_t row = y0; row <= y1; ++row)
    std::memcpy(out + size_t(row - y) * w + (x0 - x), c.Row(int(row)) + x0,
                size_t(x1 - x0 + 1) * sizeof(RGBA));
}

}  // namespace kestal
