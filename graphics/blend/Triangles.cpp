// Filled triangles and gradient triangles over the rows of graphics/blend/
// TriangleWalk.h; a gradient span interpolates its end colours from its
// unclipped left end.
#include <algorithm>
#include <cstdint>

#include "graphics/blend/CanvasMath.h"
#include "graphics/blend/PixelCanvas.h"
#include "graphics/blend/RowKernels.h"
#include "graphics/blend/TriangleWalk.h"

namespace kestal {

using canvas::Lerp;
using canvas::WalkTriangle;

// The walker limits only the rows, so each span is cut to the clip columns here. Both ends are
// inclusive: a span 3..9 in a clip 5..7 fills 7 - 5 + 1 = 3 pixels from column 5. A span wholly
// outside ends with left > right and is dropped.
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

void DrawGradientTriangle(PixelCanvas& c, int x1, int y1, int x2, int y2, int x3, int y3, RGBA c1,
                          RGBA c2, RGBA c3, BlendMode mode) {
  const ClipRect& r = c.clip;
  WalkTriangle(r, {x1, y1, c1}, {x2, y2, c2}, {x3, y3, c3}, true,
               [&](int64_t y, int64_t left, int64_t right, RGBA lc, RGBA rc) {
                 // The clipped ends only bound the loop; the colour is still measured from the
                 // uncut left, so clipping does not shift the gradient. For a span -10..10 clipped
                 // at 0, the first pixel drawn takes step 10 of 20.
                 const int64_t from = std::max<int64_t>(left, r.left);
                 const int64_t to = std::min<int64_t>(right, r.right);
                 RGBA* row = c.Row(int(y));
                 for (int64_t px = from; px <= to; ++px)
                   DrawColor(row[px], Lerp(lc, rc, px - left, right - left), mode);
               });
}

}  // namespace kestal
