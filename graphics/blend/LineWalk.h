// The pixels a line covers, shared by the software canvas and the drivers
// that draw the same pixels another way. Which pixels are covered is fixed
// by the clipping and stepping rules, both in single precision:
// - a line wholly on one outer side of the clip, or drawn with a right or
//   bottom clip bound of 0, draws nothing;
// - vertical and horizontal lines are clamped to the clip and drawn end to end;
// - other lines have each end point outside the clip slid along the slope
//   k = dy / dx (float) to the clip's left/right and then top/bottom bound,
//   moving by trunc(distance * k) or trunc(distance / k); a line that still
//   has an end outside draws nothing;
// - the clipped line steps one pixel at a time along its major axis, the
//   minor coordinate accumulating the float slope and rounded half up.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/blend/CanvasMath.h"
#include "graphics/blend/PixelCanvas.h"

namespace kestal {
namespace canvas {

struct LinePoint {
  int64_t x, y;
};

// Float to integer, truncating; values beyond any coordinate saturate.
inline int64_t TruncSaturated(float v) {
  if (std::isnan(v)) return 0;
  if (v > 4e18f) return int64_t(4e18);
  if (v < -4e18f) return -int64_t(4e18);
  return int64_t(v);
}

inline int StepToward(int64_t from, int64_t to) { return to > from ? 1 : (to < from ? -1 : 0); }

// Calls plot(x, y, stepped_in_x) for every pixel of the line, each inside r.
template <typename Plot>
void WalkLine(const ClipRect& r, int x1, int y1, int x2, int y2, Plot plot) {
  const int64_t L = r.left, T = r.top, R = r.right, B = r.bottom;
  if ((x1 < L && x2 < L) || (x1 > R && x2 > R) || (y1 < T && y2 < T) || (y1 > B && y2 > B) ||
      R == 0 || B == 0 || R < L || B < T)
    return;
  if (x1 == x2) {
    const int64_t start = canvas::Clamp64(y1, T, B);
    const int64_t end = y2 >= T ? std::min<int64_t>(B, y2) : T;
    const int s = StepToward(start, end);
    for (int64_t y = start;; y += s) {
      plot(x1, y, false);
      if (y == end) break;
    }
    return;
  }
  if (y1 == y2) {
    const int64_t start = canvas::Clamp64(x1, L, R);
    const int64_t end = x2 >= L ? std::min<int64_t>(R, x2) : L;
    const int s = StepToward(start, end);
    for (int64_t x = start;; x += s) {
      plot(x, y1, true);
      if (x == end) break;
    }
    return;
  }

  LinePoint p{x1, y1}, q{x2, y2};
  const float k = float(y2 - int64_t(y1)) / float(x2 - int64_t(x1));
  LinePoint& lo = p.x < q.x ? p : q;
  LinePoint& hi = p.x < q.x ? q : p;
  if (lo.x < L) {
    lo.y -= TruncSaturated(float(lo.x - L) * k);
    lo.x = L;
  }
  if (hi.x > R) {
    hi.y -= TruncSaturated(k * float(hi.x - R));
    hi.x = R;
  }
  const float inv = 1.0f / k;
  LinePoint& top = p.y <= q.y ? p : q;
  LinePoint& bottom = p.y <= q.y ? q : p;
  if (top.y < T) {
    top.x -= TruncSaturated(inv * float(top.y - T));
    top.y = T;
  }
  if (bottom.y > B) {
    bottom.x -= TruncSaturated(inv * float(bottom.y - B));
    bottom.y = B;
  }
  auto inside = [&](const LinePoint& v) { return v.x >= L && v.x <= R && v.y >= T && v.y <= B; };
  if (!inside(p) || !inside(q)) return;

  const int64_t dx = q.x - p.x, dy = q.y - p.y;
  const float t = dx == 0 ? float(dy) : float(dy) / float(dx);
  // The accumulated coordinate may drift a pixel past a bound; such pixels
  // are never written.
  auto plot_inside = [&](int64_t x, int64_t y, bool in_x) {
    if (x >= L && x <= R && y >= T && y <= B) plot(x, y, in_x);
  };
  if (std::fabs(t) >= 1.0f) {
    const int s = StepToward(p.y, q.y);
    const float inc = s > 0 ? 1.0f / t : -(1.0f / t);
    float xv = float(p.x);
    for (int64_t y = p.y;; y += s) {
      plot_inside(int64_t(double(xv) + 0.5), y, false);
      if (y == q.y) break;
      xv += inc;
    }
  } else {
    const int s = StepToward(p.x, q.x);
    const float inc = s > 0 ? t : -t;
    float yv = float(p.y);
    for (int64_t x = p.x;; x += s) {
      plot_inside(x, int64_t(double(yv) + 0.5), true);
      if (x == q.x) break;
      yv += inc;
    }
  }
}

}  // namespace canvas
}  // namespace kestal
