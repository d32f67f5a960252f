// Colours, blend modes and the per-pixel blend rules.
//
// Every software pixel is an RGBA of four bytes in memory order red, green,
// blue, alpha (alpha 255 is opaque). Every division by 255 truncates; these
// inline forms are the reference that the vectorised row kernels in
// graphics/blend/ must match bit for bit.
#pragma once

#include <cstdint>

namespace kestal {

struct RGBA {
  uint8_t red, green, blue, alpha;
};
static_assert(sizeof(RGBA) == 4, "RGBA must be four packed bytes");

inline bool operator==(RGBA a, RGBA b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}
inline bool operator!=(RGBA a, RGBA b) { return !(a == b); }

// Per-image drawing mode; the values are also script constants.
enum class BlendMode : int { REPLACE = 0, BLEND = 1 };

constexpr RGBA kTransparentBlack{0, 0, 0, 0};
constexpr RGBA kOpaqueBlack{0, 0, 0, 255};
constexpr RGBA kOpaqueWhite{255, 255, 255, 255};

// Truncating division by 255 for 0 <= x <= 65535 (exact over that range).
inline int Div255(int x) { return int((uint32_t(x) * 0x8081u) >> 23); }

// Drawing a colour onto a pixel (points, lines, rectangles, gradients).
inline void DrawColor(RGBA& d, RGBA c, BlendMode mode) {
  if (mode == BlendMode::REPLACE) {
    d = c;
    return;
  }
  const int a = c.alpha, na = 255 - a;
  d.red = uint8_t(Div255(d.red * na + c.red * a));
  d.green = uint8_t(Div255(d.green * na + c.green * a));
  d.blue = uint8_t(Div255(d.blue * na + c.blue * a));
  d.alpha = 255;
}

// Blitting a source pixel without a mask: all four channels blend.
inline void BlendPixel(RGBA& d, RGBA s) {
  const int a = s.alpha, na = 255 - a;
  d.red = uint8_t(Div255(d.red * na + s.red * a));
  d.green = uint8_t(Div255(d.green * na + s.green * a));
  d.blue = uint8_t(Div255(d.blue * na + s.blue * a));
  d.alpha = uint8_t(Div255(d.alpha * na + s.alpha * a));
}

inline void BlitPixel(RGBA& d, RGBA s, BlendMode mode) {
  if (mode == BlendMode::REPLACE)
    d = s;
  else
    BlendPixel(d, s);
}

// Blitting a source pixel through a colour mask.
inline void MaskPixel(RGBA& d, RGBA s, RGBA m, BlendMode mode) {
  if (mode == BlendMode::REPLACE) {
    d.red = uint8_t(Div255(s.red * m.red));
    d.green = uint8_t(Div255(s.green * m.green));
    d.blue = uint8_t(Div255(s.blue * m.blue));
    d.alpha = s.alpha;
    return;
  }
  const int w = Div255(s.alpha * m.alpha), nw = 255 - w;
  d.red = uint8_t(Div255(Div255(s.red * m.red) * w + d.red * nw));
  d.green = uint8_t(Div255(Div255(s.green * m.green) * w + d.green * nw));
  d.blue = uint8_t(Div255(Div255(s.blue * m.blue) * w + d.blue * nw));
  d.alpha = uint8_t(Div255(d.alpha * nw + s.alpha * w));
}

// Gradient interpolation: channel-wise (c1*(n-i) + c2*i) / n; c1 when n == 0.
inline RGBA LerpColor(RGBA c1, RGBA c2, int i, int n) {
  if (n == 0) return c1;
  auto mix = [&](int a, int b) { return uint8_t((a * (n - i) + b * i) / n); };
  return {mix(c1.red, c2.red), mix(c1.green, c2.green), mix(c1.blue, c2.blue),
          mix(c1.alpha, c2.alpha)};
}

}  // namespace kestal
