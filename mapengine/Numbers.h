// Conversions of numbers that come from files or scripts: doubles are cut to
// the target range instead of overflowing, and NaN is reported, so geometry
// made from them can be refused rather than drawn from garbage.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace kestal {

// Truncates toward zero and clamps to [lo, hi]; NaN gives lo.
inline int64_t SaturateTrunc(double v, int64_t lo, int64_t hi) {
  if (std::isnan(v) || v <= double(lo)) return lo;
  if (v >= double(hi)) return hi;
  return int64_t(v);
}

inline int SaturateInt(double v) {
  return int(SaturateTrunc(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Remainder with the sign of the divisor (d > 0).
inline int64_t FloorMod(int64_t a, int64_t d) {
  const int64_t r = a % d;
  return r < 0 ? r + d : r;
}

}  // namespace kestal
