// Row kernels: the inner loops of blits and fills, exact to the bit against
// the per-pixel rules of graphics/Color.h. Each has a scalar, an SSE2 and an
// AVX2 form; the best one the CPU offers is chosen once at start-up, and
// tests and benchmarks may force a level.
//
// Division by 255 is (x * 0x8081) >> 23, which equals x / 255 for every x in
// 0..65535; every blend sum stays below 65536, so the vector forms do it on
// 16-bit lanes as mulhi(x, 0x8081) >> 7, or as mulhi(x + 1, 257) (exact for
// x up to 65534) where the 1 can join a constant that is added anyway.
#pragma once

#include <cstring>

#include "graphics/Color.h"

namespace kestal {

enum class KernelLevel : int { Scalar = 0, SSE2 = 1, AVX2 = 2 };

struct RowKernels {
  // d = BlendPixel(d, s) for n pixels.
  void (*blend)(RGBA* d, const RGBA* s, int n);
  // d = MaskPixel(d, s, mask, BLEND) for n pixels.
  void (*blendMask)(RGBA* d, const RGBA* s, int n, RGBA mask);
  // d = MaskPixel(d, s, mask, REPLACE) for n pixels.
  void (*replaceMask)(RGBA* d, const RGBA* s, int n, RGBA mask);
  // d = DrawColor(d, color, BLEND) for n pixels.
  void (*fillBlend)(RGBA* d, int n, RGBA color);
  // d = color for n pixels (REPLACE).
  void (*fill)(RGBA* d, int n, RGBA color);
};

// The kernels of the current level.
const RowKernels& Kernels();

KernelLevel BestKernelLevel();     // what this CPU runs
KernelLevel CurrentKernelLevel();
// Selects a level; false (and no change) when the CPU lacks it.
bool SetKernelLevel(KernelLevel level);
const char* KernelLevelName(KernelLevel level);

// The kernels of one level, whatever the CPU (callers check support first).
const RowKernels& ScalarKernels();
const RowKernels& Sse2Kernels();
const RowKernels& Avx2Kernels();

// Plain fills and copies used alongside the kernels.
inline void FillRow(RGBA* d, int n, RGBA color) { Kernels().fill(d, n, color); }
inline void CopyRow(RGBA* d, const RGBA* s, int n) {
  if (n > 0) std::memmove(d, s, size_t(n) * sizeof(RGBA));
}

// Applies the colour rule or the blit rule to a row under a mode.
inline void FillRowMode(RGBA* d, int n, RGBA color, BlendMode mode) {
  if (mode == BlendMode::REPLACE)
    FillRow(d, n, color);
  else
    Kernels().fillBlend(d, n, color);
}
inline void BlitRowMode(RGBA* d, const RGBA* s, int n, BlendMode mode) {
  if (mode == BlendMode::REPLACE)
    CopyRow(d, s, n);
  else
    Kernels().blend(d, s, n);
}

}  // namespace kestal
