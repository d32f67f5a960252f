// Plain, masked and transformed blits of a source onto the canvas. The rows
// and source coordinates of a transformed blit are graphics/blend/
// QuadWalk.h's.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/blend/CanvasMath.h"
#include "graphics/blend/PixelCanvas.h"
#include "graphics/blend/QuadWalk.h"
#include "graphics/blend/RowKernels.h"

namespace kestal {
namespace {

using canvas::EdgeEnd;
using canvas::RatioStepper;

// The part of a source placed at (x, y) that lies inside the clip.
struct BlitArea {
  int64_t dx0, dy0, dx1, dy1;  // destination, inclusive
  bool empty() const { return dx0 > dx1 || dy0 > dy1; }
};

BlitArea Overlap(const PixelCanvas& c, const PixelSource& s, int x, int y) {
  return {std::max<int64_t>(x, c.clip.left), std::max<int64_t>(y, c.clip.top),
          std::min<int64_t>(int64_t(x) + s.width - 1, c.clip.right),
          std::min<int64_t>(int64_t(y) + s.height - 1, c.clip.bottom)};
}

// Whether a wide blit whose row kernel reads the destination should fetch
// the next destination row ahead: the hardware prefetcher follows rows late
// once the canvas outgrows the core's second-level cache; within it the
// extra fetches only compete with the blit's own (bench/blend_ratios.py).
bool FetchRowsAhead(const PixelCanvas& c, bool reads_destination) {
  static const long cache = [] {
    const long size = sysconf(_SC_LEVEL2_CACHE_SIZE);
    return size > 0 ? size : 512L << 10;
  }();
  return reads_destination && int64_t(c.width) * c.height * int64_t(sizeof(RGBA)) > cache;
}

template <typename Row>
void ForEachRow(PixelCanvas& c, const PixelSource& s, int x, int y, bool reads_destination,
                Row row) {
  if (!s.pixels || s.width <= 0 || s.height <= 0) return;
  const BlitArea a = Overlap(c, s, x, y);
  if (a.empty()) return;
  const int n = int(a.dx1 - a.dx0 + 1);
  // Destination rows lie a stride apart, which hides them from the hardware
  // prefetcher. A narrow blit (a tile) asks for the lines of all its first
  // rows at once, so their misses overlap, then stays that far ahead; a wide
  // one fetches the next row when FetchRowsAhead says that pays.
  constexpr int64_t kAhead = 16;
  const int bytes = n * int(sizeof(RGBA));
  const int64_t ahead = bytes <= 256 ? kAhead : FetchRowsAhead(c, reads_destination) ? 1 : 0;
  const auto prefetch = [&](int64_t dy) {
    const char* line = reinterpret_cast<const char*>(c.Row(int(dy)) + a.dx0);
    for (int b = 0; b < bytes; b += 64) __builtin_prefetch(line + b, 1);
  };
  for (int64_t dy = a.dy0 + 1; dy <= std::min(a.dy1, a.dy0 + ahead); ++dy) prefetch(dy);
  for (int64_t dy = a.dy0; dy <= a.dy1; ++dy) {
    const RGBA* src = s.pixels + (dy - y) * s.width + (a.dx0 - x);
    RGBA* dst = c.Row(int(dy)) + a.dx0;
    if (ahead && dy + ahead <= a.dy1) prefetch(dy + ahead);
    row(dst, src, n);
  }
}

bool IsOpaqueWhite(RGBA m) { return m == kOpaqueWhite; }

}  // namespace

void Blit(PixelCanvas& c, const PixelSource& s, int x, int y, BlendMode mode) {
  ForEachRow(c, s, x, y, mode == BlendMode::BLEND,
             [&](RGBA* d, const RGBA* src, int n) { BlitRowMode(d, src, n, mode); });
}

void BlitMask(PixelCanvas& c, const PixelSource& s, int x, int y, RGBA mask, BlendMode mode) {
  if (IsOpaqueWhite(mask)) return Blit(c, s, x, y, mode);
  const RowKernels& k = Kernels();
  auto fn = mode == BlendMode::REPLACE ? k.replaceMask : k.blendMask;
  ForEachRow(c, s, x, y, mode == BlendMode::BLEND,
             [&](RGBA* d, const RGBA* src, int n) { fn(d, src, n, mask); });
}

void TransformBlitMask(PixelCanvas& c, const PixelSource& s, const int x[4], const int y[4],
                       RGBA mask, BlendMode mode) {
  if (!s.pixels) return;
  const ClipRect& r = c.clip;
  // Each span's source pixels are gathered into a row, then drawn by the row
  // kernels. With an opaque white mask the masked rule gives exactly the plain
  // rule's result (x * 255 / 255 == x), so the plain kernels serve.
  const RowKernels& k = Kernels();
  const bool white = IsOpaqueWhite(mask);
  auto draw = [&](RGBA* d, const RGBA* src, int n) {
    if (white)
      BlitRowMode(d, src, n, mode);
    else if (mode == BlendMode::REPLACE)
      k.replaceMask(d, src, n, mask);
    else
      k.blendMask(d, src, n, mask);
  };
  static thread_local std::vector<RGBA> gathered;
  if (r.right >= r.left) gathered.resize(std::max(gathered.size(), size_t(r.right - r.left + 1)));

  canvas::WalkQuad(
      r, s.width, s.height, x, y,
      [&](int64_t row, int64_t from, int64_t to, const EdgeEnd& lo, const EdgeEnd& hi) {
        const int64_t span = hi.x - lo.x;
        RatioStepper u(hi.u - lo.u, span), v(hi.v - lo.v, span);
        u.Seek(from - lo.x);
        v.Seek(from - lo.x);
        const int n = int(to - from + 1);
        for (int i = 0; i < n; ++i) {
          gathered[i] = s.pixels[(lo.v + v.value()) * s.width + lo.u + u.value()];
          u.Next();
          v.Next();
        }
        draw(c.Row(int(row)) + from, gathered.data(), n);
      });
}

}  // namespace kestal
