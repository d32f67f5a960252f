// Scalar row kernels and the run-time choice of the kernel level.
#include "graphics/blend/RowKernels.h"

#include <cstring>

namespace kestal {
namespace {

void BlendScalar(RGBA* d, const RGBA* s, int n) {
  for (int i = 0; i < n; ++i) BlendPixel(d[i], s[i]);
}

void BlendMaskScalar(RGBA* d, const RGBA* s, int n, RGBA mask) {
  for (int i = 0; i < n; ++i) MaskPixel(d[i], s[i], mask, BlendMode::BLEND);
}

void ReplaceMaskScalar(RGBA* d, const RGBA* s, int n, RGBA mask) {
  for (int i = 0; i < n; ++i) MaskPixel(d[i], s[i], mask, BlendMode::REPLACE);
}

void FillBlendScalar(RGBA* d, int n, RGBA c) {
  for (int i = 0; i < n; ++i) DrawColor(d[i], c, BlendMode::BLEND);
}

void FillScalar(RGBA* d, int n, RGBA c) {
  for (int i = 0; i < n; ++i) d[i] = c;
}

// The order must follow the fields of RowKernels. blendMask and replaceMask have the same type, so
// swapping them would still compile.
const RowKernels kScalar = {BlendScalar, BlendMaskScalar, ReplaceMaskScalar, FillBlendScalar,
                            FillScalar};

bool Supports(KernelLevel level) {
  switch (level) {
    case KernelLevel::Scalar: return true;
    case KernelLevel::SSE2: return __builtin_cpu_supports("sse2");
    case KernelLevel::AVX2: return __builtin_cpu_supports("avx2");
  }
  // Reached only by a value outside the enumerators, such as a cast integer; SetKernelLevel then
  // refuses it.
  return false;
}

// Does not check the CPU, so the level must have passed Supports first.
const RowKernels& KernelsOf(KernelLevel level) {
  switch (level) {
    case KernelLevel::SSE2: return Sse2Kernels();
    case KernelLevel::AVX2: return Avx2Kernels();
    default: return kScalar;
  }
}

struct Selection {
  KernelLevel level;
  const RowKernels* kernels;
  // kernels is derived from level, so level must stay declared first: members initialise in
  // declaration order.
  Selection() : level(BestKernelLevel()), kernels(&KernelsOf(level)) {}
};

// Built on first use, so a caller running during static initialisation also gets a finished
// selection.
Selection& Current() {
  static Selection selection;
  return selection;
}

}  // namespace

const RowKernels& ScalarKernels() { return kScalar; }
const RowKernels& Kernels() { return *Current().kernels; }

// Tries the widest level first, and the scalar kernels are the fallback that needs no CPU feature.
KernelLevel BestKernelLevel() {
  __builtin_cpu_init();
  if (Supports(KernelLevel::AVX2)) return KernelLevel::AVX2;
  if (Supports(KernelLevel::SSE2)) return KernelLevel::SSE2;
  return KernelLevel::Scalar;
}

KernelLevel CurrentKernelLevel() { return Current().level; }

// The support test comes before any write, so a refusal leaves the selection as it was. Both
// fields change together to keep CurrentKernelLevel and Kernels in agreement; a reference taken
// from Kernels earlier still names the old table.
bool SetKernelLevel(KernelLevel level) {
  __builtin_cpu_init();
  if (!Supports(level)) return false;
  Current().level = level;
  Current().kernels = &KernelsOf(level);
  return true;
}

const char* KernelLevelName(KernelLevel level) {
  switch (level) {
    case KernelLevel::SSE2: return "sse2";
    case KernelLevel::AVX2: return "avx2";
    default: return "scalar";
  }
}

}  // namespace kestal
