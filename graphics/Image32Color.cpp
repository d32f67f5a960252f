// Per-channel recolouring of an Image32 rectangle: lookup tables and colour
// matrices.
//
// One matrix: channel' = offset + (r * from_red + g * from_green + b * from_blue)
// / 255, the division truncating toward zero, clamped to 0..255.
// Four corner matrices: each coefficient is interpolated down the rectangle's
// rows (dividing by its height, truncating) and then across its columns with
// 8-bit weights W and 256 - W; the result is shifted right (rounding toward
// minus infinity) by 8 for the offset and by 16 for the factors, so factors
// are scaled by 1/256 rather than 1/255 and 255 on the diagonal maps 255 to
// 254. Weights always come from the unclipped rectangle. Sums are 64-bit so
// large coefficients cannot overflow. Alpha is never changed.
#include <algorithm>

#include "graphics/Image32.h"

namespace kestal {
namespace {

uint8_t Clamp(int64_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

struct Clipped {
  int x0, y0, x1, y1;  // half-open
};

bool ClipToImage(int x, int y, int w, int h, int width, int height, Clipped& out) {
  int64_t x0 = std::max(x, 0), y0 = std::max(y, 0);
  int64_t x1 = std::min<int64_t>(int64_t(x) + w, width);
  int64_t y1 = std::min<int64_t>(int64_t(y) + h, height);
  if (x0 >= x1 || y0 >= y1) return false;
  out = {int(x0), int(y0), int(x1), int(y1)};
  return true;
}

}  // namespace

void Image32::applyLookup(int x, int y, int w, int h, const uint8_t red[256],
                          const uint8_t green[256], const uint8_t blue[256],
                          const uint8_t alpha[256]) {
  Clipped c;
  if (!pixels_ || !ClipToImage(x, y, w, h, width_, height_, c)) return;
  for (int py = c.y0; py < c.y1; py++) {
    RGBA* p = pixels_.get() + size_t(py) * width_;
    for (int px = c.x0; px < c.x1; px++) {
      p[px].red = red[p[px].red];
      p[px].green = green[p[px].green];
      p[px].blue = blue[p[px].blue];
      p[px].alpha = alpha[p[px].alpha];
    }
  }
}

void Image32::applyColorFX(int x, int y, int w, int h, const ColorMatrix& m) {
  Clipped c;
  if (!pixels_ || !ClipToImage(x, y, w, h, width_, height_, c)) return;
  const int32_t* k = m.k;
  auto channel = [](const int32_t* row, int64_t r, int64_t g, int64_t b) {
    return Clamp(row[0] + (r * row[1] + g * row[2] + b * row[3]) / 255);
  };
  for (int py = c.y0; py < c.y1; py++) {
    RGBA* p = pixels_.get() + size_t(py) * width_;
    for (int px = c.x0; px < c.x1; px++) {
      const int64_t r = p[px].red, g = p[px].green, b = p[px].blue;
      p[px].red = channel(k + 0, r, g, b);
      p[px].green = channel(k + 4, r, g, b);
      p[px].blue = channel(k + 8, r, g, b);
    }
  }
}

void Image32::applyColorFX4(int x, int y, int w, int h, const ColorMatrix& ul,
                            const ColorMatrix& ur, const ColorMatrix& ll,
                            const ColorMatrix& lr) {
  Clipped c;
  if (!pixels_ || !ClipToImage(x, y, w, h, width_, height_, c)) return;
  constexpr int n = ColorMatrix::kCount;
  for (int py = c.y0; py < c.y1; py++) {
    const int64_t r = py - int64_t(y), m = h - r;
    int64_t left[n], right[n];
    for (int i = 0; i < n; i++) {
      left[i] = (ul.k[i] * m + ll.k[i] * r) / h;
      right[i] = (ur.k[i] * m + lr.k[i] * r) / h;
    }
    RGBA* p = pixels_.get() + size_t(py) * width_;
    for (int px = c.x0; px < c.x1; px++) {
      const int64_t W = ((px - int64_t(x)) * 256) / w, Y = 256 - W;
      const int64_t cr = p[px].red, cg = p[px].green, cb = p[px].blue;
      auto channel = [&](int row) {
        const int64_t* L = left + row;
        const int64_t* R = right + row;
        const int64_t offset = (L[0] * Y + R[0] * W) >> 8;
        const int64_t sum = cr * (L[1] * Y + R[1] * W) + cg * (L[2] * Y + R[2] * W) +
                            cb * (L[3] * Y + R[3] * W);
        return Clamp(offset + (sum >> 16));
      };
      p[px].red = channel(0);
      p[px].green = channel(4);
      p[px].blue = channel(8);
    }
  }
}

}  // namespace kestal
