// Arithmetic on numbers that come from files or scripts: doubles are cut to
// the target range instead of overflowing (NaN to its bottom), and a
// remainder that wraps negative positions round a layer.
#pragma once

#include <cmath>
#include <cstdint>

namespace kestal {

// Truncates toward zero and clamps to [lo, hi]; NaN gives lo.
inline int64_t SaturateTrunc(double v, int64_t lo, int64_t hi) {
  if (std::isnan(v) || v <= double(lo)) return lo;
  if (v >= double(hi)) return hi;
  return int64_t(v);
}

// Remainder with the sign of the divisor (d > 0).
inline int64_t FloorMod(int64_t a, int64_t d) {
  const int64_t r = a % d;
  return r < 0 ? r + d : r;
}

}  // namespace kestal
