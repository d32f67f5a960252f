// AVX2 row kernels: eight pixels per register, channels widened to 16 bits
// within each 128-bit lane (unpack and pack keep the lane order). Source
// blocks of 32 pixels (and of 8 at the end of a row) whose alpha is all 0 or
// all 255 are skipped or copied whole, and blocks whose alphas are only 0 and
// 255 are a byte select.
//
// Where a constant is added before the division anyway, x / 255 is taken as
// mulhi(x + 1, 257), exact for x in 0..65534, with the 1 folded into that
// constant: one instruction instead of two.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "graphics/blend/RowKernels.h"

#define KESTAL_AVX2 __attribute__((target("avx2")))

namespace kestal {
namespace {

KESTAL_AVX2 inline __m256i Div255(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}

// x / 255 from x + 1 (x + 1 in 1..65535).
KESTAL_AVX2 inline __m256i Div255OfPlusOne(__m256i x_plus_one) {
  return _mm256_mulhi_epu16(x_plus_one, _mm256_set1_epi16(257));
}

KESTAL_AVX2 inline __m256i BroadcastAlpha(__m256i x) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xFF), 0xFF);
}

KESTAL_AVX2 inline __m256i Load(const RGBA* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
KESTAL_AVX2 inline void Store(RGBA* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// BlendPixel on eight pixels. Offsetting both pixels by -128 makes them
// signed bytes, so one multiply-add per 16-bit lane forms
// (255 - a) * (d - 128) + a * (s - 128) = x - 32640, which fits in 16 bits;
// adding 32641 gives x + 1.
KESTAL_AVX2 inline __m256i Blend8(__m256i d, __m256i s) {
  const __m256i bias = _mm256_set1_epi8(char(0x80));
  const __m256i alpha_bytes = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15,
                                               15, 15, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11,
                                               15, 15, 15, 15);
  const __m256i a = _mm256_shuffle_epi8(s, alpha_bytes);
  const __m256i na = _mm256_xor_si256(a, _mm256_set1_epi8(char(0xFF)));
  const __m256i ds = _mm256_xor_si256(d, bias), ss = _mm256_xor_si256(s, bias);
  const __m256i offset = _mm256_set1_epi16(32641);
  const __m256i lo = _mm256_add_epi16(
      _mm256_maddubs_epi16(_mm256_unpacklo_epi8(na, a), _mm256_unpacklo_epi8(ds, ss)), offset);
  const __m256i hi = _mm256_add_epi16(
      _mm256_maddubs_epi16(_mm256_unpackhi_epi8(na, a), _mm256_unpackhi_epi8(ds, ss)), offset);
  return _mm256_packus_epi16(Div255OfPlusOne(lo), Div255OfPlusOne(hi));
}

// Adding 1 to every byte (and merging registers): an alpha byte of the
// result is 0 exactly when every alpha there is 255, and 0 or 1 exactly
// when they are all 0 or 255 (255 wraps to 0).
KESTAL_AVX2 inline __m256i PlusOne(__m256i s) { return _mm256_add_epi8(s, _mm256_set1_epi8(1)); }
KESTAL_AVX2 inline __m256i AlphasPlusOne(__m256i s0, __m256i s1, __m256i s2, __m256i s3) {
  return _mm256_or_si256(_mm256_or_si256(PlusOne(s0), PlusOne(s1)),
                         _mm256_or_si256(PlusOne(s2), PlusOne(s3)));
}

// Where every alpha is 0 or 255 the blend is a choice of pixel: its alpha's
// top bit, spread over the pixel, selects the source.
KESTAL_AVX2 inline __m256i Select8(__m256i d, __m256i s) {
  return _mm256_blendv_epi8(d, s, _mm256_srai_epi32(s, 31));
}

// One test per block finds opaque blocks, a second the blocks with other
// alphas than 0 and 255 (random alphas), which are blended; the rest are
// clear, skipped, or mixed, a select.
KESTAL_AVX2 void BlendAvx2(RGBA* d, const RGBA* s, int n) {
  const __m256i am = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i not_solid = _mm256_set1_epi32(int(0xFE000000u));
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i s0 = Load(s + i), s1 = Load(s + i + 8), s2 = Load(s + i + 16),
                  s3 = Load(s + i + 24);
    const __m256i up = AlphasPlusOne(s0, s1, s2, s3);
    if (_mm256_testz_si256(up, am)) {
      Store(d + i, s0);
      Store(d + i + 8, s1);
      Store(d + i + 16, s2);
      Store(d + i + 24, s3);
      continue;
    }
    if (_mm256_testz_si256(up, not_solid)) {
      const __m256i any = _mm256_or_si256(_mm256_or_si256(s0, s1), _mm256_or_si256(s2, s3));
      if (_mm256_testz_si256(any, am)) continue;
      Store(d + i, Select8(Load(d + i), s0));
      Store(d + i + 8, Select8(Load(d + i + 8), s1));
      Store(d + i + 16, Select8(Load(d + i + 16), s2));
      Store(d + i + 24, Select8(Load(d + i + 24), s3));
      continue;
    }
    Store(d + i, Blend8(Load(d + i), s0));
    Store(d + i + 8, Blend8(Load(d + i + 8), s1));
    Store(d + i + 16, Blend8(Load(d + i + 16), s2));
    Store(d + i + 24, Blend8(Load(d + i + 24), s3));
  }
  // Short rows (16-pixel tiles) get the same tests per register.
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = Load(s + i);
    const __m256i up = PlusOne(sv);
    if (_mm256_testz_si256(up, am))
      Store(d + i, sv);
    else if (!_mm256_testz_si256(up, not_solid))
      Store(d + i, Blend8(Load(d + i), sv));
    else if (!_mm256_testz_si256(sv, am))
      Store(d + i, Select8(Load(d + i), sv));
  }
  for (; i < n; ++i) BlendPixel(d[i], s[i]);
}

KESTAL_AVX2 inline __m256i Widen(RGBA c) {
  return _mm256_set_epi16(c.alpha, c.blue, c.green, c.red, c.alpha, c.blue, c.green, c.red,
                          c.alpha, c.blue, c.green, c.red, c.alpha, c.blue, c.green, c.red);
}

KESTAL_AVX2 inline __m256i MaskBlendHalf(__m256i d, __m256i s, __m256i m) {
  const __m256i alpha_lane = _mm256_set1_epi64x(int64_t(0xFFFF000000000000ull));
  const __m256i prod = Div255(_mm256_mullo_epi16(s, m));  // t.rgb and w in the alpha lane
  const __m256i w = BroadcastAlpha(prod);
  const __m256i t = _mm256_blendv_epi8(prod, s, alpha_lane);
  const __m256i nw = _mm256_sub_epi16(_mm256_set1_epi16(255), w);
  return Div255(_mm256_add_epi16(_mm256_mullo_epi16(t, w), _mm256_mullo_epi16(d, nw)));
}

// Registers of fully transparent source pixels are skipped (text and sprites
// are mostly that).
KESTAL_AVX2 void BlendMaskAvx2(RGBA* d, const RGBA* s, int n, RGBA mask) {
  const __m256i m = Widen(mask), z = _mm256_setzero_si256();
  int i = 0;
  const __m256i am = _mm256_set1_epi32(int(0xFF000000u));
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = Load(s + i);
    if (_mm256_testz_si256(sv, am)) continue;  // weight 0 everywhere: d stays
    const __m256i dv = Load(d + i);
    const __m256i lo = MaskBlendHalf(_mm256_unpacklo_epi8(dv, z), _mm256_unpacklo_epi8(sv, z), m);
    const __m256i hi = MaskBlendHalf(_mm256_unpackhi_epi8(dv, z), _mm256_unpackhi_epi8(sv, z), m);
    Store(d + i, _mm256_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) MaskPixel(d[i], s[i], mask, BlendMode::BLEND);
}

KESTAL_AVX2 void ReplaceMaskAvx2(RGBA* d, const RGBA* s, int n, RGBA mask) {
  const __m256i m = Widen(RGBA{mask.red, mask.green, mask.blue, 255});
  const __m256i z = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = Load(s + i);
    const __m256i lo = Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, z), m));
    const __m256i hi = Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, z), m));
    Store(d + i, _mm256_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) MaskPixel(d[i], s[i], mask, BlendMode::REPLACE);
}

KESTAL_AVX2 void FillAvx2(RGBA* d, int n, RGBA c) {
  uint32_t word;
  std::memcpy(&word, &c, sizeof word);
  const __m256i v = _mm256_set1_epi32(int(word));
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    Store(d + i, v);
    Store(d + i + 8, v);
    Store(d + i + 16, v);
    Store(d + i + 24, v);
  }
  for (; i + 8 <= n; i += 8) Store(d + i, v);
  for (; i < n; ++i) d[i] = c;
}

KESTAL_AVX2 void FillBlendAvx2(RGBA* d, int n, RGBA c) {
  if (c.alpha == 255) return FillAvx2(d, n, c);
  const int a = c.alpha, na = 255 - a;
  const __m256i am = _mm256_set1_epi32(int(0xFF000000u));
  int i = 0;
  if (a == 0) {
    for (; i + 8 <= n; i += 8) Store(d + i, _mm256_or_si256(Load(d + i), am));
  } else {
    // The colour's part plus 1, for Div255OfPlusOne; alpha comes out 255.
    const short r = short(c.red * a + 1), g = short(c.green * a + 1), b = short(c.blue * a + 1);
    const short full = short(65026);
    const __m256i cv = _mm256_set_epi16(full, b, g, r, full, b, g, r, full, b, g, r, full, b, g, r);
    const __m256i nv = _mm256_set_epi16(0, na, na, na, 0, na, na, na, 0, na, na, na, 0, na, na, na);
    const __m256i z = _mm256_setzero_si256();
    for (; i + 8 <= n; i += 8) {
      const __m256i dv = Load(d + i);
      const __m256i lo = Div255OfPlusOne(
          _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, z), nv), cv));
      const __m256i hi = Div255OfPlusOne(
          _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, z), nv), cv));
      Store(d + i, _mm256_packus_epi16(lo, hi));
    }
  }
  for (; i < n; ++i) DrawColor(d[i], c, BlendMode::BLEND);
}

const RowKernels kAvx2 = {BlendAvx2, BlendMaskAvx2, ReplaceMaskAvx2, FillBlendAvx2, FillAvx2};

}  // namespace

const RowKernels& Avx2Kernels() { return kAvx2; }

}  // namespace kestal
