// Every kernel level against the blend rules written out with plain integer
// division, over every combination of the values that enter each rule.
#include <emmintrin.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/blend/RowKernels.h"

namespace kestal {
namespace {

// Checks the row kernels of each level pixel by pixel against reference rules that use truncating
// integer division. The Ref functions work out the wanted row before the kernel overwrites the
// destination in place, and SameRow then compares the two. LevelKernels calls the table of the
// level under test directly. The closing tests cover the division shortcuts and the shared level
// setting, which has to be put back to the best level after each change.
uint8_t Mix(int d, int s, int a) { return uint8_t((d * (255 - a) + s * a) / 255); }

RGBA RefBlend(RGBA d, RGBA s) {
  const int a = s.alpha;
  return {Mix(d.red, s.red, a), Mix(d.green, s.green, a), Mix(d.blue, s.blue, a),
          Mix(d.alpha, s.alpha, a)};
}

// Unlike RefBlend, the result is opaque whatever alpha the destination had; c.alpha only weighs
// the colour channels.
RGBA RefFill(RGBA d, RGBA c) {
  const int a = c.alpha;
  return {Mix(d.red, c.red, a), Mix(d.green, c.green, a), Mix(d.blue, c.blue, a), 255};
}

// Each product is truncated before it enters Mix, so a kernel must round down at the same places.
// With both alphas 128, w = 16384 / 255 = 64. The alpha channel mixes in s.alpha itself, weighted
// by w: over 255 that gives (255 * 191 + 128 * 64) / 255 = 223.
RGBA RefMaskBlend(RGBA d, RGBA s, RGBA m) {
  const int w = s.alpha * m.alpha / 255;
  auto ch = [&](int dc, int sc, int mc) { return Mix(dc, sc * mc / 255, w); };
  return {ch(d.red, s.red, m.red), ch(d.green, s.green, m.green), ch(d.blue, s.blue, m.blue),
          Mix(d.alpha, s.alpha, w)};
}

// The old destination plays no part, and the source alpha passes through without being scaled by
// m.alpha.
RGBA RefMaskReplace(RGBA s, RGBA m) {
  return {uint8_t(s.red * m.red / 255), uint8_t(s.green * m.green / 255),
          uint8_t(s.blue * m.blue / 255), s.alpha};
}

::testing::AssertionResult SameRow(const std::vector<RGBA>& got, const std::vector<RGBA>& want) {
  // The loop runs over got, so want must be at least as long. Only the first differing pixel is
  // reported.
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] != want[i]) {
      const RGBA g = got[i], w = want[i];
      return ::testing::AssertionFailure()
             << "pixel " << i << ": got (" << int(g.red) << "," << int(g.green) << ","
             << int(g.blue) << "," << int(g.alpha) << ") want (" << int(w.red) << ","
             << int(w.green) << "," << int(w.blue) << "," << int(w.alpha) << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

class LevelKernels : public ::testing::TestWithParam<KernelLevel> {
 protected:
  void SetUp() override {
    // Setting the level serves as the probe for CPU support. The skip returns from SetUp with k_
    // still null, and the test body does not run.
    if (!SetKernelLevel(GetParam())) GTEST_SKIP() << "CPU lacks " << KernelLevelName(GetParam());
    // The probe changed the shared level; KernelDispatch expects to find the best one, so put it
    // back before using k_.
    SetKernelLevel(BestKernelLevel());
    switch (GetParam()) {
      case KernelLevel::Scalar: k_ = &ScalarKernels(); break;
      case KernelLevel::SSE2: k_ = &Sse2Kernels(); break;
      case KernelLevel::AVX2: k_ = &Avx2Kernels(); break;
    }
  }
  const RowKernels* k_ = nullptr;
};

// Source alpha varies fastest, so neighbouring lanes never share an alpha;
// each of the 256 rows fixes the destination channel.
TEST_P(LevelKernels, BlendMatchesRuleForEveryAlphaSourceAndDestination) {
  std::vector<RGBA> s(65536), d(65536), want(65536);
  for (int dc = 0; dc < 256; ++dc) {
    for (int i = 0; i < 65536; ++i) {
      // The low byte is the alpha and the high byte the channel: i = 0x1234 gives sa = 52 and sc =
      // 18.
      const int sa = i & 255, sc = i >> 8;
      // Complements and XORs map 0..255 onto itself, so each colour channel still meets all source
      // values while the channels differ, which exposes swapped lanes.
      s[i] = {uint8_t(sc), uint8_t(255 - sc), uint8_t(sc ^ 0x5a), uint8_t(sa)};
      d[i] = {uint8_t(dc), uint8_t(dc ^ 0xa5), uint8_t(255 - dc), uint8_t(dc ^ sc)};
      want[i] = RefBlend(d[i], s[i]);
    }
    k_->blend(d.data(), s.data(), 65536);
    ASSERT_TRUE(SameRow(d, want)) << "destination channel " << dc;
  }
}

// Rows made of 32-pixel or 8-pixel runs that are all clear, all opaque, only
// clear and opaque, or anything, at every length and start offset: the block
// fast paths of both sizes, the select path and the tails, plain and masked.
TEST_P(LevelKernels, BlendRunsAndTails) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 4000; ++trial) {
    // Lengths are 0 to 199 and offsets 0 to 8, so empty rows are included.
    const int n = int(rng() % 200), offset = int(rng() % 9), run = trial % 2 ? 32 : 8;
    std::vector<RGBA> s(n + offset), d(n + offset), want;
    for (int i = 0; i < n + offset; ++i) {
      // Dividing trial by 2 gives both run sizes the same starting kinds. Trial 5 has runs of 32
      // and starts at kind 2: pixels 0-31 are clear or opaque, 32-63 anything, 64-95 clear. Runs
      // count from the start of the vector, so a nonzero offset shifts them against the kernel's
      // blocks.
      const int kind = int((i / run + trial / 2) % 4);
      const uint32_t r = rng();
      const uint8_t a = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? ((r >> 24) & 1) * 255
                                                                     : uint8_t(r >> 24);
      s[i] = {uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), a};
      const uint32_t q = rng();
      d[i] = {uint8_t(q), uint8_t(q >> 8), uint8_t(q >> 16), uint8_t(q >> 24)};
    }
    const uint32_t q = rng();
    const RGBA m{uint8_t(q), uint8_t(q >> 8), uint8_t(q >> 16), uint8_t(q >> 24)};
    std::vector<RGBA> masked = d, want_masked = d;
    // Pixels before the offset keep their old value in want, so a write ahead of the run fails the
    // comparison.
    want = d;
    for (int i = offset; i < n + offset; ++i) {
      want[i] = RefBlend(d[i], s[i]);
      want_masked[i] = RefMaskBlend(d[i], s[i], m);
    }
    k_->blend(d.data() + offset, s.data() + offset, n);
    ASSERT_TRUE(SameRow(d, want)) << "length " << n << " offset " << offset;
    k_->blendMask(masked.data() + offset, s.data() + offset, n, m);
    ASSERT_TRUE(SameRow(masked, want_masked)) << "masked, length " << n << " offset " << offset;
  }
}

// Plain and opaque fills write exactly the n pixels they are given.
TEST_P(LevelKernels, FillsCoverExactlyTheirRun) {
  std::mt19937 rng(13);
  for (int n = 0; n < 140; ++n) {
    const int offset = int(rng() % 9);
    const uint32_t r = rng();
    // Alpha must be 255 here: the blend then reduces to c itself, so both fills share one expected
    // row.
    const RGBA c{uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), 255};
    const RGBA guard{1, 2, 3, 4};
    // At least nine guard pixels follow the run, and offset of them precede it; a stray write on
    // either side shows up in SameRow.
    std::vector<RGBA> plain(n + offset + 9, guard), opaque = plain, want = plain;
    for (int i = offset; i < offset + n; ++i) want[i] = c;
    k_->fill(plain.data() + offset, n, c);
    k_->fillBlend(opaque.data() + offset, n, c);
    ASSERT_TRUE(SameRow(plain, want)) << "fill, length " << n;
    ASSERT_TRUE(SameRow(opaque, want)) << "opaque blend fill, length " << n;
  }
}

TEST_P(LevelKernels, FillBlendMatchesRuleForEveryColourAlphaAndDestination) {
  // The first 256 pixels take each destination value once. The seven extra ones wrap round to 0..6
  // and make the length 263 = 32 * 8 + 7, which leaves a tail after blocks of eight.
  std::vector<RGBA> d(256 + 7), want(d.size());
  for (int a = 0; a < 256; ++a) {
    for (int cc = 0; cc < 256; ++cc) {
      const RGBA c{uint8_t(cc), uint8_t(255 - cc), uint8_t(cc ^ 0x33), uint8_t(a)};
      for (size_t i = 0; i < d.size(); ++i) {
        const uint8_t dc = uint8_t(i);
        d[i] = {dc, uint8_t(dc ^ 0x5a), uint8_t(255 - dc), uint8_t(dc * 7)};
        want[i] = RefFill(d[i], c);
      }
      k_->fillBlend(d.data(), int(d.size()), c);
      ASSERT_TRUE(SameRow(d, want)) << "colour " << cc << " alpha " << a;
    }
  }
}

// Every mask alpha against every source alpha and channel; mask and
// destination channels vary from call to call and pixel to pixel.
TEST_P(LevelKernels, MaskedBlendMatchesRule) {
  std::mt19937 rng(11);
  std::vector<RGBA> s(65536), d(65536), want(65536);
  for (int ma = 0; ma < 256; ++ma) {
    const uint32_t r = rng();
    const RGBA m{uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(ma)};
    for (int i = 0; i < 65536; ++i) {
      const uint32_t q = rng();
      const int sa = i & 255, sc = i >> 8;
      s[i] = {uint8_t(sc), uint8_t(q >> 24), uint8_t(255 - sc), uint8_t(sa)};
      d[i] = {uint8_t(q), uint8_t(q >> 8), uint8_t(q >> 16), uint8_t(q >> 24)};
      want[i] = RefMaskBlend(d[i], s[i], m);
    }
    // Starting three pixels in shifts the source pattern against the lanes, and 65533 is odd, so a
    // tail remains.
    k_->blendMask(d.data() + 3, s.data() + 3, 65533, m);
    // These three pixels lie outside the call, so their computed expectation is replaced and the
    // comparison judges the blended run alone.
    for (int i = 0; i < 3; ++i) want[i] = d[i];
    ASSERT_TRUE(SameRow(d, want)) << "mask alpha " << ma;
  }
}

TEST_P(LevelKernels, MaskedReplaceMatchesRuleForEverySourceAndMaskChannel) {
  std::vector<RGBA> s(65536), d(65536), want(65536);
  for (int mc = 0; mc < 256; ++mc) {
    const RGBA m{uint8_t(mc), uint8_t(255 - mc), uint8_t(mc ^ 0x5a), uint8_t(mc * 3)};
    for (int i = 0; i < 65536; ++i) {
      const int sa = i & 255, sc = i >> 8;
      s[i] = {uint8_t(sc), uint8_t(sc ^ 0x0f), uint8_t(255 - sc), uint8_t(sa)};
      // The destination is reset for each mask, so a pixel the kernel skips cannot pass on the
      // result of the previous round.
      d[i] = {1, 2, 3, 4};
      want[i] = RefMaskReplace(s[i], m);
    }
    k_->replaceMask(d.data(), s.data(), 65533, m);
    // The kernel was given 65533 pixels; the last three take no part in the comparison.
    for (int i = 65533; i < 65536; ++i) want[i] = d[i];
    ASSERT_TRUE(SameRow(d, want)) << "mask channel " << mc;
  }
}

// The level name becomes part of each test's name, so it has to be unique and made of characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Levels, LevelKernels,
                         ::testing::Values(KernelLevel::Scalar, KernelLevel::SSE2,
                                           KernelLevel::AVX2),
                         [](const auto& info) { return std::string(KernelLevelName(info.param)); });

// Every blend sum lies in 0..65535; both forms of the division must be exact there.
TEST(DivisionBy255, MultiplyShiftIsExactOverSixteenBits) {
  for (int x = 0; x < 65536; ++x) {
    ASSERT_EQ(Div255(x), x / 255) << x;
    // The cast keeps the bit pattern for x above 32767, and the unsigned multiply reads it back as
    // x.
    const __m128i v = _mm_set1_epi16(short(x));
    // The high half drops 16 bits and the shift 7 more, so this is x * 32897 >> 23. For 254 the
    // product is 8355838, below 2^23, giving 0; for 255 it is 8388735, giving 1.
    const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(short(0x8081))), 7);
    ASSERT_EQ(_mm_extract_epi16(q, 3), x / 255) << x;
  }
}

// The form the AVX2 kernels use where a 1 can join a constant added anyway:
// x / 255 == mulhi(x + 1, 257) for every x a blend sum can take.
TEST(DivisionBy255, MultiplyOfOneMoreIsExactBelowTheTopValue) {
  // The loop stops at 65534 because x + 1 would wrap to 0 in a 16-bit lane for 65535. The largest
  // blend sum, 255 * 255 = 65025, is well below that.
  for (int x = 0; x < 65535; ++x) {
    // 254 gives 255 * 257 = 65535, which shifts to 0; 255 gives 256 * 257 = 65792, which shifts to
    // 1.
    ASSERT_EQ(((x + 1) * 257) >> 16, x / 255) << x;
    const __m128i q = _mm_mulhi_epu16(_mm_set1_epi16(short(x + 1)), _mm_set1_epi16(257));
    ASSERT_EQ(_mm_extract_epi16(q, 3), x / 255) << x;
  }
}

TEST(KernelDispatch, PicksTheBestLevelAndRefusesMissingOnes) {
  EXPECT_EQ(CurrentKernelLevel(), BestKernelLevel());
  EXPECT_TRUE(SetKernelLevel(KernelLevel::Scalar));
  EXPECT_EQ(CurrentKernelLevel(), KernelLevel::Scalar);
  EXPECT_EQ(&Kernels(), &ScalarKernels());
  // A refusal can only be provoked on a CPU without AVX2. It must also leave the level chosen
  // before in force.
  if (!__builtin_cpu_supports("avx2")) {
    EXPECT_FALSE(SetKernelLevel(KernelLevel::AVX2));
    EXPECT_EQ(CurrentKernelLevel(), KernelLevel::Scalar);
  }
  SetKernelLevel(BestKernelLevel());
}

}  // namespace
}  // namespace kestal
