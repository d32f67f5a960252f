// The rows a filled triangle covers, shared by the software canvas and the
// drivers that draw the same pixels another way. Scanline by scanline in
// integers: the vertices are sorted by y (0 <= 1 <= 2). The upper half runs
// from row Y0 to row Y1 between the short edge 0-1 and the long edge 0-2, the
// lower half from row Y1 to row Y2 between edge 1-2 and the long edge; each
// span's right end is exclusive in effect, so a half's apex row is empty. The
// middle row Y1 belongs to both halves: under BLEND it is drawn twice.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "graphics/blend/CanvasMath.h"
#include "graphics/blend/PixelCanvas.h"

namespace kestal {
namespace canvas {

struct TriangleVertex {
  int64_t x, y;
  RGBA c;
};

// x of the long edge 0-2 at row y, from the vertex at the far end `from`.
inline int64_t LongEdgeX(const TriangleVertex& v0, const TriangleVertex& v2, int64_t rows,
                         int64_t from_x) {
  return int64_t(
      std::trunc(double(v2.x - v0.x) / double(v2.y - v0.y) * double(rows) + double(from_x)));
}

// span(y, left, right, left colour, right colour) for every row of both halves
// inside r's rows; left and right are not cut to r's columns, and a span
// with right < left covers nothing. Without `colours` both colours are v0's.
template <typename Span>
void WalkTriangle(const ClipRect& r, TriangleVertex v0, TriangleVertex v1, TriangleVertex v2,
                  bool colours, Span span) {
  if (v1.y < v0.y) std::swap(v0, v1);
  if (v2.y < v1.y) std::swap(v1, v2);
  if (v1.y < v0.y) std::swap(v0, v1);
  const int64_t L = r.left, T = r.top, R = r.right, B = r.bottom;
  if (R < L || B < T) return;
  const RGBA mid_long = colours ? Lerp(v0.c, v2.c, v1.y - v0.y, v2.y - v0.y) : v0.c;

  if (v0.y != v1.y) {
    const int64_t xl = v2.y == v1.y ? v2.x : LongEdgeX(v0, v2, v1.y - v0.y, v0.x);
    const RGBA cl = v2.y == v1.y ? v2.c : mid_long;
    const bool long_right = xl >= v1.x;
    const int64_t h = v1.y - v0.y;
    const int64_t dl = std::min(v1.x, xl) - v0.x, dr = std::max(v1.x, xl) - v0.x;
    const RGBA lc = long_right ? v1.c : cl, rc = long_right ? cl : v1.c;
    for (int64_t y = std::max(v0.y, T); y <= std::min(v1.y, B); ++y) {
      const int64_t left = v0.x + MulDiv(dl, y - v0.y, h);
      const int64_t right = v0.x - 1 + MulDivUp(dr, y - v0.y, h);
      if (colours)
        span(y, left, right, Lerp(v0.c, lc, y - v0.y, h), Lerp(v0.c, rc, y - v0.y, h));
      else
        span(y, left, right, v0.c, v0.c);
    }
  }

  if (v1.y != v2.y) {
    TriangleVertex a = v1, m = v0;  // the two ends at row Y1
    if (v0.y != v1.y) {
      m.x = LongEdgeX(v0, v2, v1.y - v2.y, v2.x);
      m.c = mid_long;
    } else {
      a = v0;
      m = v1;
    }
    const bool m_right = m.x >= a.x;
    const TriangleVertex& lv = m_right ? a : m;
    const TriangleVertex& rv = m_right ? m : a;
    const int64_t g = v2.y - v1.y;
    const int64_t el = lv.x - v2.x, er = rv.x - v2.x;
    for (int64_t y = std::max(v1.y, T); y <= std::min(v2.y, B); ++y) {
      const int64_t left = v2.x + MulDiv(el, v2.y - y, g);
      const int64_t right = v2.x - 1 + MulDivUp(er, v2.y - y, g);
      if (colours)
        span(y, left, right, Lerp(v2.c, lv.c, v2.y - y, g), Lerp(v2.c, rv.c, v2.y - y, g));
      else
        span(y, left, right, v2.c, v2.c);
    }
  }
}

}  // namespace canvas
}  // namespace kestal
