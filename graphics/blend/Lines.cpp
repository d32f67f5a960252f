// Lines and gradient lines. The pixels a line covers are graphics/blend/
// LineWalk.h's. A gradient line covers the same pixels; its colour follows
// the major axis of the unclipped line, so both end points get their own
// colours exactly.
#include <cstdint>

#include "graphics/blend/CanvasMath.h"
#include "graphics/blend/LineWalk.h"
#include "graphics/blend/PixelCanvas.h"

namespace kestal {

using canvas::Lerp;
using canvas::WalkLine;

void DrawLine(PixelCanvas& c, int x1, int y1, int x2, int y2, RGBA color, BlendMode mode) {
  WalkLine(c.clip, x1, y1, x2, y2,
           [&](int64_t x, int64_t y, bool) { DrawColor(c.Row(int(y))[x], color, mode); });
}

void DrawGradientLine(PixelCanvas& c, int x1, int y1, int x2, int y2, RGBA color1, RGBA color2,
                      BlendMode mode) {
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  WalkLine(c.clip, x1, y1, x2, y2, [&](int64_t x, int64_t y, bool in_x) {
    const RGBA col = in_x ? Lerp(color1, color2, x - x1, dx) : Lerp(color1, color2, y - y1, dy);
    DrawColor(c.Row(int(y))[x], col, mode);
  });
}

}  // namespace kestal
