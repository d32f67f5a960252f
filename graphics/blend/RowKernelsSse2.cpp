// SSE2 row kernels: four pixels per register, channels widened to 16 bits.
// Source blocks of 32 pixels whose alpha is all 0 or all 255 are skipped or
// copied whole; registers whose alphas are only 0 and 255 are a select.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "graphics/blend/RowKernels.h"

// Lets the marked functions use SSE2 intrinsics even when the build's baseline lacks them. The
// helpers need it as well as the kernels, and the CPU must support SSE2 before a kernel is called.
#define KESTAL_SSE2 __attribute__((target("sse2")))

namespace kestal {
namespace {

// Exact x / 255, rounded down, for every unsigned 16-bit x: multiplying by 0x8081 and shifting
// right by 16 + 7 bits gives 0 for 254, 1 for 255 and 255 for 65025. The multiply must be the
// unsigned one, since blend sums pass 32767.
KESTAL_SSE2 inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}

// Copies each pixel's fourth 16-bit lane (alpha) into its other three.
KESTAL_SSE2 inline __m128i BroadcastAlpha(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF);
}

// BlendPixel on eight widened pixels' worth of one half.
KESTAL_SSE2 inline __m128i BlendHalf(__m128i d, __m128i s) {
  const __m128i a = BroadcastAlpha(s);
  const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
  // The two weights add up to 255, so the sum is at most 255 * 255 = 65025 and fits an unsigned
  // lane. With alpha 128, a source of 128 over 255 gives (255 * 127 + 128 * 128) / 255 = 191. The
  // alpha lane goes through the same formula.
  return Div255(_mm_add_epi16(_mm_mullo_epi16(d, na), _mm_mullo_epi16(s, a)));
}

KESTAL_SSE2 inline __m128i Blend4(__m128i d, __m128i s) {
  const __m128i z = _mm_setzero_si128();
  const __m128i lo = BlendHalf(_mm_unpacklo_epi8(d, z), _mm_unpacklo_epi8(s, z));
  const __m128i hi = BlendHalf(_mm_unpackhi_epi8(d, z), _mm_unpackhi_epi8(s, z));
  // Both halves hold values up to 255, so the pack's saturation changes nothing; lo before hi
  // restores the pixel order.
  return _mm_packus_epi16(lo, hi);
}

KESTAL_SSE2 inline __m128i AlphaMask() { return _mm_set1_epi32(int(0xFF000000u)); }

// Blends four pixels, taking the select path when every alpha is 0 or 255.
KESTAL_SSE2 inline __m128i Blend4Select(__m128i d, __m128i s) {
  const __m128i am = AlphaMask();
  const __m128i alpha = _mm_and_si128(s, am);
  const __m128i opaque = _mm_cmpeq_epi32(alpha, am);
  const __m128i clear = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
  // One alpha of 128 sends all four pixels to Blend4. The result is the same either way, since
  // alpha 0 gives d * 255 / 255 = d and alpha 255 gives s, so the test only saves work.
  if (_mm_movemask_epi8(_mm_or_si128(opaque, clear)) == 0xFFFF)
    return _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, d));
  return Blend4(d, s);
}

KESTAL_SSE2 void BlendSse2(RGBA* d, const RGBA* s, int n) {
  const __m128i am = AlphaMask();
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    // An alpha of 0 in the OR proves that every alpha merged into it is 0, and 255 in the AND
    // proves that every one is 255. Hence the AND starts with all bits set and the OR with none.
    __m128i all = _mm_set1_epi32(-1), any = _mm_setzero_si128();
    for (int k = 0; k < 32; k += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + k));
      all = _mm_and_si128(all, v);
      any = _mm_or_si128(any, v);
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, am), _mm_setzero_si128())) ==
        0xFFFF)
      continue;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, am), am)) == 0xFFFF) {
      std::memcpy(d + i, s + i, 32 * sizeof(RGBA));
      continue;
    }
    for (int k = 0; k < 32; k += 4) {
      __m128i* dp = reinterpret_cast<__m128i*>(d + i + k);
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + k));
      _mm_storeu_si128(dp, Blend4Select(_mm_loadu_si128(dp), sv));
    }
  }
  for (; i + 4 <= n; i += 4) {
    __m128i* dp = reinterpret_cast<__m128i*>(d + i);
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    _mm_storeu_si128(dp, Blend4Select(_mm_loadu_si128(dp), sv));
  }
  for (; i < n; ++i) BlendPixel(d[i], s[i]);
}

KESTAL_SSE2 inline __m128i Widen(RGBA c) {
  // The arguments run from the highest lane down, so red lands in lane 0 and alpha in lane 3, like
  // a pixel unpacked from memory.
  return _mm_set_epi16(c.alpha, c.blue, c.green, c.red, c.alpha, c.blue, c.green, c.red);
}

// MaskPixel under BLEND for one widened half.
KESTAL_SSE2 inline __m128i MaskBlendHalf(__m128i d, __m128i s, __m128i m) {
  const __m128i alpha_lane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  // Dividing here brings the products back to 255 or less, so the second multiply fits 16 bits.
  // Source alpha 128 under mask alpha 128 gives w = 16384 / 255 = 64; a tinted red of 200 over 0
  // then becomes 12800 / 255 = 50.
  const __m128i prod = Div255(_mm_mullo_epi16(s, m));  // t.rgb and w in the alpha lane
  const __m128i w = BroadcastAlpha(prod);
  // The alpha lane of prod holds the weight, so the source's own alpha replaces it before
  // blending.
  const __m128i t = _mm_or_si128(_mm_andnot_si128(alpha_lane, prod), _mm_and_si128(alpha_lane, s));
  const __m128i nw = _mm_sub_epi16(_mm_set1_epi16(255), w);
  return Div255(_mm_add_epi16(_mm_mullo_epi16(t, w), _mm_mullo_epi16(d, nw)));
}

KESTAL_SSE2 void BlendMaskSse2(RGBA* d, const RGBA* s, int n, RGBA mask) {
  const __m128i m = Widen(mask), z = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i* dp = reinterpret_cast<__m128i*>(d + i);
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadu_si128(dp);
    const __m128i lo = MaskBlendHalf(_mm_unpacklo_epi8(dv, z), _mm_unpacklo_epi8(sv, z), m);
    const __m128i hi = MaskBlendHalf(_mm_unpackhi_epi8(dv, z), _mm_unpackhi_epi8(sv, z), m);
    _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) MaskPixel(d[i], s[i], mask, BlendMode::BLEND);
}

// s.x * m.x / 255 with the alpha factor 255, which keeps the source alpha.
KESTAL_SSE2 void ReplaceMaskSse2(RGBA* d, const RGBA* s, int n, RGBA mask) {
  const __m128i m = Widen(RGBA{mask.red, mask.green, mask.blue, 255}), z = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, z), m));
    const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, z), m));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) MaskPixel(d[i], s[i], mask, BlendMode::REPLACE);
}

KESTAL_SSE2 void FillSse2(RGBA* d, int n, RGBA c) {
  uint32_t word;
  std::memcpy(&word, &c, sizeof word);
  const __m128i v = _mm_set1_epi32(int(word));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m128i* p = reinterpret_cast<__m128i*>(d + i);
    _mm_storeu_si128(p, v);
    _mm_storeu_si128(p + 1, v);
    _mm_storeu_si128(p + 2, v);
    _mm_storeu_si128(p + 3, v);
  }
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
  for (; i < n; ++i) d[i] = c;
}

// DrawColor under BLEND: the alpha lane gets 0 * d + 65025, which is 255.
KESTAL_SSE2 void FillBlendSse2(RGBA* d, int n, RGBA c) {
  if (c.alpha == 255) return FillSse2(d, n, c);
  const int a = c.alpha, na = 255 - a;
  const __m128i am = AlphaMask();
  int i = 0;
  if (a == 0) {
    for (; i + 4 <= n; i += 4) {
      __m128i* dp = reinterpret_cast<__m128i*>(d + i);
      _mm_storeu_si128(dp, _mm_or_si128(_mm_loadu_si128(dp), am));
    }
  } else {
    // The source term is constant along the row. The narrowing to short keeps the low 16 bits,
    // which Div255 reads as unsigned. Red 200 at alpha 100 over 50 gives (20000 + 50 * 155) / 255
    // = 108.
    const __m128i cv = _mm_set_epi16(short(65025), c.blue * a, c.green * a, c.red * a,
                                     short(65025), c.blue * a, c.green * a, c.red * a);
    const __m128i nv = _mm_set_epi16(0, na, na, na, 0, na, na, na);
    const __m128i z = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
      __m128i* dp = reinterpret_cast<__m128i*>(d + i);
      const __m128i dv = _mm_loadu_si128(dp);
      const __m128i lo = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, z), nv), cv));
      const __m128i hi = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, z), nv), cv));
      _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
    }
  }
  for (; i < n; ++i) DrawColor(d[i], c, BlendMode::BLEND);
}

// Filled by position: the two mask kernels share a signature, so swapping them would still
// compile.
const RowKernels kSse2 = {BlendSse2, BlendMaskSse2, ReplaceMaskSse2, FillBlendSse2, FillSse2};

}  // namespace

const RowKernels& Sse2Kernels() { return kSse2; }

}  // namespace kestal
