// Integer helpers shared by the canvas primitives. Coordinates may be any
// int, so products of two coordinate differences are formed in 128 bits and
// gradient weights in 64 bits; results equal the plain formulas wherever
// those do not overflow.
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/Color.h"

namespace kestal {
namespace canvas {

// a * b / c, truncating toward zero.
inline int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
  return int64_t((__int128(a) * b) / c);
}

// (a * b + c - 1) / c, truncating toward zero.
inline int64_t MulDivUp(int64_t a, int64_t b, int64_t c) {
  return int64_t((__int128(a) * b + c - 1) / c);
}

inline int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// LerpColor with 64-bit weights.
inline RGBA Lerp(RGBA c1, RGBA c2, int64_t i, int64_t n) {
  if (n == 0) return c1;
  auto mix = [&](int a, int b) { return uint8_t((a * (n - i) + b * i) / n); };
  return {mix(c1.red, c2.red), mix(c1.green, c2.green), mix(c1.blue, c2.blue),
          mix(c1.alpha, c2.alpha)};
}

// Steps q(k) = k * num / den (truncating toward zero, den > 0) for k = 0, 1,
// 2, ... without a division per step.
class RatioStepper {
 public:
  RatioStepper(int64_t num, int64_t den)
      : negative_(num < 0), num_(num < 0 ? -num : num), whole_(num_ / den), part_(num_ % den),
        den_(den) {}
  int64_t value() const { return negative_ ? -q_ : q_; }
  void Next() {
    q_ += whole_;
    r_ += part_;
    if (r_ >= den_) {
      r_ -= den_;
      ++q_;
    }
  }
  // Jumps to k (k >= 0) directly.
  void Seek(int64_t k) {
    const __int128 p = __int128(num_) * k;
    q_ = int64_t(p / den_);
    r_ = int64_t(p % den_);
  }

 private:
  bool negative_;
  int64_t num_, whole_, part_, den_;
  int64_t q_ = 0, r_ = 0;
};

}  // namespace canvas
}  // namespace kestal
