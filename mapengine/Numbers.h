// Arithmetic on numbers that come from files or scripts: doubles are cut to
// the target range instead of overflowing, and a remainder that wraps
// negative positions round a layer.
#pragma once

#include <cmath>
#include <cstdint>

namespace kestal {

// A size or a count: truncated toward zero and clamped to [lo, hi]; NaN
// gives lo.
inline int64_t SaturateTrunc(double v, int64_t lo, int64_t hi) {
  if (std::isnan(v) || v <= double(lo)) return lo;
  if (v >= double(hi)) return hi;
  return int64_t(v);
}

// A position (or a position plus an offset) in whole pixels: truncated
// toward zero and cut to the 64-bit range, with NaN as 0, as ToCoordinate
// (graphics/BlitGeometry.h) reads one into the int range.
inline int64_t WholePixels(double v) {
  if (v >= double(INT64_MAX)) return INT64_MAX;
  if (v > double(INT64_MIN)) return int64_t(v);
  return std::isnan(v) ? 0 : INT64_MIN;
}

// Remainder with the sign of the divisor (d > 0).
inline int64_t FloorMod(int64_t a, int64_t d) {
  const int64_t r = a % d;
  return r < 0 ? r + d : r;
}

}  // namespace kestal
