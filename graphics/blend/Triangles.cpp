// Filled triangles and gradient triangles, scanline by scanline in integers.
// The vertices are sorted by y (0 <= 1 <= 2). The upper half runs from row
// Y0 to row Y1 between the short edge 0-1 and the long edge 0-2, the lower
// half from row Y1 to row Y2 between edge 1-2 and the long edge; each span's
// right end is exclusive in effect, so a half's apex row is empty. The middle
// row Y1 belongs to both halves: under BLEND it is drawn twice.
#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/blend/CanvasMath.h"
#include "graphics/blend/PixelCanvas.h"
#include "graphics/blend/RowKernels.h"

namespace kestal {
namespace {

using canvas::Lerp;
using canvas::MulDiv;
using canvas::MulDivUp;

struct Vertex {
  int64_t x, y;
  RGBA c;
};

// x of the long edge 0-2 at row y, from the vertex at the far end `from`.
int64_t LongEdgeX(const Vertex& v0, const Vertex& v2, int64_t rows, int64_t from_x) {
  return int64_t(std::trunc(double(v2.x - v0.x) / double(v2.y - v0.y) * double(rows) +
                            double(from_x)));
}

// span(y, left, right, left colour, right colour) for every row of both halves.
template <typename Span>
void WalkTriangle(const ClipRect& r, Vertex v0, Vertex v1, Vertex v2, bool colours, Span span) {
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
    Vertex a = v1, m = v0;  // the two ends at row Y1
    if (v0.y != v1.y) {
      m.x = LongEdgeX(v0, v2, v1.y - v2.y, v2.x);
      m.c = mid_long;
    } else {
      a = v0;
      m = v1;
    }
    const bool m_right = m.x >= a.x;
    const Vertex& lv = m_right ? a : m;
    const Vertex& rv = m_right ? m : a;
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

}  // namespace

void DrawTriangle(PixelCanvas& c, int x1, int y1, int x2, int y2, int x3, int y3, RGBA color,
                  BlendMode mode) {
  const ClipRect& r = c.clip;
  WalkTriangle(r, {x1, y1, color}, {x2, y2, color}, {x3, y3, color}, false,
               [&](int64_t y, int64_t left, int64_t right, RGBA, RGBA) {
                 left = std::max<int64_t>(left, r.left);
                 right = std::min<int64_t>(right, r.right);
                 if (left <= right)
                   FillRowMode(c.Row(int(y)) + left, int(right - left + 1), color, mode);
               });
}

void DrawGradientTriangle(PixelCanvas& c, int x1, int y1, int x2, int y2, int x3, int y3,
                          RGBA c1, RGBA c2, RGBA c3, BlendMode mode) {
  const ClipRect& r = c.clip;
  WalkTriangle(r, {x1, y1, c1}, {x2, y2, c2}, {x3, y3, c3}, true,
               [&](int64_t y, int64_t left, int64_t right, RGBA lc, RGBA rc) {
                 const int64_t from = std::max<int64_t>(left, r.left);
                 const int64_t to = std::min<int64_t>(right, r.right);
                 RGBA* row = c.Row(int(y));
                 for (int64_t px = from; px <= to; ++px)
                   DrawColor(row[px], Lerp(lc, rc, px - left, right - left), mode);
               });
}

}  // namespace kestal
