// The rows a transformed blit covers, shared by the software canvas and the
// drivers that draw the same pixels another way.
//
// The source is mapped onto a quadrilateral: the corners carry the source
// coordinates (0,0), (w-1,0), (w-1,h-1), (0,h-1); each row between the
// highest and lowest corner meets the four edges, and the leftmost and
// rightmost crossings (first found on ties) give the span and the source
// coordinates at its ends. A span whose clipped ends meet draws nothing. The
// span is walked with integer interpolation from its unclipped left end:
// source u at column x is lo.u + (x - lo.x) * (hi.u - lo.u) / (hi.x - lo.x),
// truncated toward zero, and v likewise.
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/blend/CanvasMath.h"
#include "graphics/blend/PixelCanvas.h"

namespace kestal {
namespace canvas {

// A point of an edge: screen x, y and source u, v.
struct EdgeEnd {
  int64_t x, y, u, v;
};

// Calls span(row, from, to, lo, hi) for every row that draws something:
// columns from..to (inside r, from < to) of the row, whose unclipped ends
// lo and hi (lo.x < hi.x) carry the source coordinates.
template <typename Span>
void WalkQuad(const ClipRect& r, int source_w, int source_h, const int x[4], const int y[4],
              Span span) {
  if (source_w <= 0 || source_h <= 0 || r.right < r.left || r.bottom < r.top) return;
  const int64_t w1 = source_w - 1, h1 = source_h - 1;
  const EdgeEnd corner[4] = {
      {x[0], y[0], 0, 0}, {x[1], y[1], w1, 0}, {x[2], y[2], w1, h1}, {x[3], y[3], 0, h1}};
  EdgeEnd top[4], bottom[4];
  int64_t ymin = corner[0].y, ymax = corner[0].y;
  for (int i = 0; i < 4; ++i) {
    const EdgeEnd& a = corner[i];
    const EdgeEnd& b = corner[(i + 1) % 4];
    top[i] = a.y <= b.y ? a : b;
    bottom[i] = a.y <= b.y ? b : a;
    ymin = std::min(ymin, a.y);
    ymax = std::max(ymax, a.y);
  }
  ymin = std::max<int64_t>(ymin, r.top);
  ymax = std::min<int64_t>(ymax, r.bottom);

  for (int64_t row = ymin; row <= ymax; ++row) {
    bool found = false;
    EdgeEnd lo{}, hi{};
    for (int i = 0; i < 4; ++i) {
      const EdgeEnd& a = top[i];
      const EdgeEnd& b = bottom[i];
      if (row < a.y || row > b.y) continue;
      EdgeEnd e = a;
      if (b.y != a.y) {
        const int64_t dy = b.y - a.y, t = row - a.y;
        e.x = a.x + MulDiv(b.x - a.x, t, dy);
        e.u = a.u + MulDiv(b.u - a.u, t, dy);
        e.v = a.v + MulDiv(b.v - a.v, t, dy);
      }
      if (!found || e.x < lo.x) lo = e;
      if (!found || e.x > hi.x) hi = e;
      found = true;
    }
    if (!found) continue;
    const int64_t from = Clamp64(lo.x, r.left, r.right);
    const int64_t to = Clamp64(hi.x, r.left, r.right);
    if (from < to) span(row, from, to, lo, hi);
  }
}

}  // namespace canvas
}  // namespace kestal
