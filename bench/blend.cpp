// Blend throughput on random 256x256 sources tiled over 320x240 and 640x480
// targets, in pixels per second, with memcpy/memset of the same bytes and
// pixman's OVER composite (a speed reference only: its arithmetic differs)
// measured in the same run. bench/blend_ratios.py turns the JSON output into
// ratios.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/Image32.h"
#include "graphics/blend/PixelCanvas.h"
#include "graphics/blend/RowKernels.h"

namespace kestal {
namespace {

// Times Kestal's blits, rectangles and image transforms beside pixman, memcpy and memset, and
// reports items per second, where an item is one output pixel. The blend runs draw a cached random
// source onto a Target whose pixels carry over from one iteration to the next. The kernel level is
// shared by the whole process, so a benchmark that picks one puts the best level back before it
// returns. The rotated runs share one set of corners and one pixel count, which keeps their
// figures comparable.
constexpr int kSrc = 256;

enum Alpha { kRandom = 0, kSprite = 1 };

// Random colours; alpha random or, sprite-like, 255 inside a disc with a few
// holes and 0 elsewhere.
const std::vector<RGBA>& Source(int alpha) {
  static std::vector<RGBA> cache[2];
  std::vector<RGBA>& s = cache[alpha];
  // Filled on the first request and kept for the process, so the returned reference stays valid.
  // The fixed seed for each kind gives the same pixels in every run.
  if (s.empty()) {
    std::mt19937 rng(alpha + 1);
    s.resize(kSrc * kSrc);
    for (int y = 0; y < kSrc; ++y)
      for (int x = 0; x < kSrc; ++x) {
        const uint32_t r = rng();
        RGBA p{uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(r >> 24)};
        if (alpha == kSprite) {
          const int dx = x - 128, dy = y - 128, hx = x - 90, hy = y - 100;
          // The disc has radius 120 around (128, 128), with one hole of radius 20 around (90,
          // 100). Pixel (128, 128) is 38 and 28 away from the hole's centre, 2228 squared against
          // 400, so it is opaque; (90, 100) itself is clear.
          const bool in = dx * dx + dy * dy < 120 * 120 && hx * hx + hy * hy > 20 * 20;
          p.alpha = in ? 255 : 0;
        }
        s[y * kSrc + x] = p;
      }
  }
  return s;
}

// Members are initialised in declaration order: px needs w and h, and canvas needs the address of
// the filled px, so canvas must stay last.
struct Target {
  int w, h;
  std::vector<RGBA> px;
  PixelCanvas canvas;
  explicit Target(int which)
      : w(which ? 640 : 320), h(which ? 480 : 240), px(size_t(w) * h, RGBA{40, 80, 120, 255}),
        canvas(px.data(), w, h) {}
  int64_t pixels() const { return int64_t(w) * h; }
};

// SkipWithError does not leave the function. The caller goes on, its timing loop runs no
// iterations, and its closing SetKernelLevel call still takes place.
void SetLevel(benchmark::State& state, int level) {
  if (!SetKernelLevel(KernelLevel(level))) state.SkipWithError("CPU lacks this level");
  state.SetLabel(KernelLevelName(KernelLevel(level)));
}

// Steps by whole sources, so the last column and row can hang over the edge: 320x240 takes two
// calls, at x 0 and 256, and 640x480 takes six. fn has to deal with the overhang itself.
template <typename Fn>
void Tiles(const Target& t, Fn fn) {
  for (int y = 0; y < t.h; y += kSrc)
    for (int x = 0; x < t.w; x += kSrc) fn(x, y);
}

// args: target (0 = 320x240, 1 = 640x480), alpha kind, kernel level
void BM_BlendBlit(benchmark::State& state) {
  Target t(int(state.range(0)));
  const PixelSource src{Source(int(state.range(1))).data(), kSrc, kSrc};
  SetLevel(state, int(state.range(2)));
  for (auto _ : state) {
    Tiles(t, [&](int x, int y) { Blit(t.canvas, src, x, y, BlendMode::BLEND); });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * t.pixels());
  // BM_ReplaceBlit and BM_TransformBlit set no level of their own and would otherwise run at
  // whatever level was chosen here last.
  SetKernelLevel(BestKernelLevel());
}

void BM_ReplaceBlit(benchmark::State& state) {
  Target t(int(state.range(0)));
  const PixelSource src{Source(kRandom).data(), kSrc, kSrc};
  for (auto _ : state) {
    Tiles(t, [&](int x, int y) { Blit(t.canvas, src, x, y, BlendMode::REPLACE); });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * t.pixels());
}

void BM_MaskBlit(benchmark::State& state) {
  Target t(int(state.range(0)));
  const PixelSource src{Source(kRandom).data(), kSrc, kSrc};
  SetLevel(state, int(state.range(1)));
  const RGBA mask{255, 160, 64, 200};
  for (auto _ : state) {
    Tiles(t, [&](int x, int y) { BlitMask(t.canvas, src, x, y, mask, BlendMode::BLEND); });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * t.pixels());
  SetKernelLevel(BestKernelLevel());
}

void BM_BlendRectangle(benchmark::State& state) {
  Target t(int(state.range(0)));
  SetLevel(state, int(state.range(1)));
  for (auto _ : state) {
    DrawRectangle(t.canvas, 0, 0, t.w, t.h, RGBA{200, 100, 50, 128}, BlendMode::BLEND);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * t.pixels());
  SetKernelLevel(BestKernelLevel());
}

// The source rotated by 0.3 rad about the target's centre.
void RotatedCorners(const Target& t, int x[4], int y[4]) {
  const double c = std::cos(0.3), s = std::sin(0.3), h = kSrc / 2.0;
  // Corners go top left, top right, bottom right, bottom left, with y pointing down. On 320x240
  // the first lands at (75, -40) and the third at (244, 280), so part of the source lies off the
  // target.
  const double cx[4] = {-h, h, h, -h}, cy[4] = {-h, -h, h, h};
  for (int i = 0; i < 4; ++i) {
    x[i] = int(t.w / 2 + cx[i] * c - cy[i] * s);
    y[i] = int(t.h / 2 + cx[i] * s + cy[i] * c);
  }
}

// Finds the covered area by drawing: an opaque white square goes through the same transformed blit
// onto clear pixels, and those left with alpha are counted. Parts outside the target do not count.
// Callers use it after their loop, so its cost is not timed.
int64_t CoveredPixels(const Target& t, const int x[4], const int y[4]) {
  std::vector<RGBA> px(size_t(t.w) * t.h, kTransparentBlack);
  PixelCanvas c(px.data(), t.w, t.h);
  std::vector<RGBA> white(kSrc * kSrc, kOpaqueWhite);
  TransformBlitMask(c, {white.data(), kSrc, kSrc}, x, y, kOpaqueWhite, BlendMode::REPLACE);
  int64_t n = 0;
  for (const RGBA& p : px) n += p.alpha != 0;
  return n;
}

void BM_TransformBlit(benchmark::State& state) {
  Target t(int(state.range(0)));
  const PixelSource src{Source(kRandom).data(), kSrc, kSrc};
  int x[4], y[4];
  RotatedCorners(t, x, y);
  for (auto _ : state) {
    TransformBlitMask(t.canvas, src, x, y, kOpaqueWhite, BlendMode::BLEND);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CoveredPixels(t, x, y));
}

void BM_Memcpy(benchmark::State& state) {
  Target t(int(state.range(0)));
  std::vector<RGBA> from(t.px.size(), RGBA{1, 2, 3, 4});
  for (auto _ : state) {
    std::memcpy(t.px.data(), from.data(), t.px.size() * sizeof(RGBA));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * t.pixels());
}

void BM_Memset(benchmark::State& state) {
  Target t(int(state.range(0)));
  for (auto _ : state) {
    std::memset(t.px.data(), 0x5a, t.px.size() * sizeof(RGBA));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * t.pixels());
}

// The image borrows px without copying, so the buffer must outlive it. The format names channels
// from the high byte of a 32-bit word down, which on a little-endian machine puts red first in
// memory and alpha last. The stride is in bytes, 2560 for a 640-pixel row.
pixman_image_t* PixmanOf(RGBA* px, int w, int h) {
  return pixman_image_create_bits(PIXMAN_a8b8g8r8, w, h, reinterpret_cast<uint32_t*>(px),
                                  w * int(sizeof(RGBA)));
}

// args: target, alpha kind
void BM_PixmanOver(benchmark::State& state) {
  Target t(int(state.range(0)));
  std::vector<RGBA> s = Source(int(state.range(1)));
  pixman_image_t* src = PixmanOf(s.data(), kSrc, kSrc);
  pixman_image_t* dst = PixmanOf(t.px.data(), t.w, t.h);
  for (auto _ : state) {
    Tiles(t, [&](int x, int y) {
      pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, x, y,
                               std::min(kSrc, t.w - x), std::min(kSrc, t.h - y));
    });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * t.pixels());
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

void BM_PixmanOverSolid(benchmark::State& state) {
  Target t(int(state.range(0)));
  // pixman expects premultiplied 16-bit channels. This is the RGBA{200, 100, 50, 128} of
  // BM_BlendRectangle: 200 * 128 / 255 is about 100, or 0x64, and repeating the byte gives 0x6464.
  const pixman_color_t colour{0x6464, 0x3232, 0x1919, 0x8080};
  pixman_image_t* src = pixman_image_create_solid_fill(&colour);
  pixman_image_t* dst = PixmanOf(t.px.data(), t.w, t.h);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, t.w, t.h);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * t.pixels());
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

void BM_PixmanOverRotated(benchmark::State& state) {
  Target t(int(state.range(0)));
  std::vector<RGBA> s = Source(kRandom);
  pixman_image_t* src = PixmanOf(s.data(), kSrc, kSrc);
  pixman_image_t* dst = PixmanOf(t.px.data(), t.w, t.h);
  // Destination to source: rotate by -0.3 about the target centre, then move
  // the source centre there.
  pixman_transform_t m;
  pixman_transform_init_identity(&m);
  // Each call applies after those before it, so their order matters. On 320x240 the centre (160,
  // 120) goes to (0, 0), stays there under the rotation, and ends at (128, 128).
  pixman_transform_translate(&m, nullptr, pixman_int_to_fixed(-t.w / 2),
                             pixman_int_to_fixed(-t.h / 2));
  pixman_transform_rotate(&m, nullptr, pixman_double_to_fixed(std::cos(0.3)),
                          pixman_double_to_fixed(-std::sin(0.3)));
  pixman_transform_translate(&m, nullptr, pixman_int_to_fixed(kSrc / 2),
                             pixman_int_to_fixed(kSrc / 2));
  pixman_image_set_transform(src, &m);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  int x[4], y[4];
  RotatedCorners(t, x, y);
  // Only the quadrilateral's bounding box, as the transformed blit walks.
  const int x0 = std::max(0, *std::min_element(x, x + 4));
  // Clamping keeps the box on the target. On 640x480 it spans x 159 to 480 and y 79 to 400; on
  // 320x240 it is the whole target.
  const int y0 = std::max(0, *std::min_element(y, y + 4));
  const int x1 = std::min(t.w - 1, *std::max_element(x, x + 4));
  const int y1 = std::min(t.h - 1, *std::max_element(y, y + 4));
  for (auto _ : state) {
    // The source position equals the destination position because the transform maps target
    // coordinates to source ones. Points outside the source read as transparent, pixman's default,
    // and leave the target as it was.
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, x0, y0, 0, 0, x0, y0,
                             x1 - x0 + 1, y1 - y0 + 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * CoveredPixels(t, x, y));
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

void BM_Image32Rescale2x(benchmark::State& state) {
  const std::vector<RGBA>& s = Source(kRandom);
  for (auto _ : state) {
    Image32 img(kSrc, kSrc, s.data());
    img.rescale(kSrc * 2, kSrc * 2);
    benchmark::DoNotOptimize(img.pixels());
  }
  state.SetItemsProcessed(state.iterations() * kSrc * kSrc * 4);
}

void BM_Image32Rotate(benchmark::State& state) {
  const std::vector<RGBA>& s = Source(kRandom);
  for (auto _ : state) {
    Image32 img(kSrc, kSrc, s.data());
    img.rotate(0.3, true);
    benchmark::DoNotOptimize(img.pixels());
  }
  // The rotated size is read from a separate image after the loop, so finding it adds nothing to
  // the time.
  Image32 probe(kSrc, kSrc, s.data());
  probe.rotate(0.3, true);
  state.SetItemsProcessed(state.iterations() * int64_t(probe.width()) * probe.height());
}

// The copy of the source that both Image32 figures include.
void BM_Image32Copy(benchmark::State& state) {
  const std::vector<RGBA>& s = Source(kRandom);
  for (auto _ : state) {
    Image32 img(kSrc, kSrc, s.data());
    benchmark::DoNotOptimize(img.pixels());
  }
  state.SetItemsProcessed(state.iterations() * kSrc * kSrc);
}

void Levels(benchmark::internal::Benchmark* b) {
  for (int target : {0, 1})
    for (int level : {0, 1, 2}) b->Args({target, level});
}

BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1);
BENCHMARK(BM_Memset)->Arg(0)->Arg(1);
BENCHMARK(BM_PixmanOver)->ArgsProduct({{0, 1}, {kRandom, kSprite}});
BENCHMARK(BM_PixmanOverSolid)->Arg(0)->Arg(1);
BENCHMARK(BM_PixmanOverRotated)->Arg(0)->Arg(1);
BENCHMARK(BM_BlendBlit)->ArgsProduct({{0, 1}, {kRandom, kSprite}, {0, 1, 2}});
BENCHMARK(BM_ReplaceBlit)->Arg(0)->Arg(1);
BENCHMARK(BM_MaskBlit)->Apply(Levels);
BENCHMARK(BM_BlendRectangle)->Apply(Levels);
BENCHMARK(BM_TransformBlit)->Arg(0)->Arg(1);
BENCHMARK(BM_Image32Copy);
BENCHMARK(BM_Image32Rescale2x);
BENCHMARK(BM_Image32Rotate);

}  // namespace
}  // namespace kestal

BENCHMARK_MAIN();
