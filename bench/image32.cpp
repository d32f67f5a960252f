// Image32 whole-image transforms on a random 256x256 source: rescale x2 and
// rotate (with and without resize), in megapixels of output per second, next
// to memcpy of the same number of output bytes and to pixman doing the same
// nearest-neighbour transforms (and its OVER composite) in the same run.
// pixman is a speed reference only.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/Image32.h"

namespace kestal {
namespace {

const Image32& Source() {
  static const Image32 image = [] {
    Image32 out(256, 256);
    std::mt19937 rng(7);
    for (int i = 0; i < 256 * 256; i++) {
      const uint32_t v = rng();
      std::memcpy(&out.pixels()[i], &v, 4);
    }
    return out;
  }();
  return image;
}

void SetRate(benchmark::State& state, int64_t pixels_per_iteration) {
  state.SetItemsProcessed(state.iterations() * pixels_per_iteration);
  state.counters["MP/s"] =
      benchmark::Counter(double(state.iterations()) * pixels_per_iteration / 1e6,
                         benchmark::Counter::kIsRate);
}

// The destination sits one cache line past a page boundary relative to the
// source: with both page aligned, this CPU's string-move copy of 256 KiB runs
// several times slower, which would flatter every ratio against it.
void BM_Memcpy(benchmark::State& state) {
  const size_t pixels = size_t(state.range(0));
  std::vector<RGBA> from(pixels), to(pixels + 16);
  for (auto _ : state) {
    std::memcpy(to.data() + 16, from.data(), pixels * sizeof(RGBA));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  SetRate(state, int64_t(pixels));
}
BENCHMARK(BM_Memcpy)->Arg(256 * 256)->Arg(512 * 512);

void BM_RescaleX2(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Image32 image = Source();
    state.ResumeTiming();
    image.rescale(512, 512);
    benchmark::DoNotOptimize(image.pixels());
  }
  SetRate(state, 512 * 512);
}
BENCHMARK(BM_RescaleX2);

void BM_Rotate(benchmark::State& state) {
  const bool resize = state.range(0) != 0;
  int64_t pixels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Image32 image = Source();
    state.ResumeTiming();
    image.rotate(0.3, resize);
    benchmark::DoNotOptimize(image.pixels());
    pixels = int64_t(image.width()) * image.height();
  }
  SetRate(state, pixels);
}
BENCHMARK(BM_Rotate)->ArgName("resize")->Arg(0)->Arg(1);

// pixman's transformed SRC composite with the nearest filter: the same kind
// of work as rescale and rotate (its transform maps output to source).
pixman_image_t* PixmanOf(const Image32& image) {
  return pixman_image_create_bits(PIXMAN_a8b8g8r8, image.width(), image.height(),
                                  reinterpret_cast<uint32_t*>(const_cast<RGBA*>(image.pixels())),
                                  image.width() * 4);
}

void PixmanTransformed(benchmark::State& state, const pixman_transform_t& transform, int w,
                       int h) {
  Image32 target(w, h);
  pixman_image_t* src = PixmanOf(Source());
  pixman_image_t* dst = PixmanOf(target);
  pixman_image_set_transform(src, &transform);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
    benchmark::DoNotOptimize(target.pixels());
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetRate(state, int64_t(w) * h);
}

void BM_PixmanScaleX2(benchmark::State& state) {
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  PixmanTransformed(state, t, 512, 512);
}
BENCHMARK(BM_PixmanScaleX2);

void BM_PixmanRotate(benchmark::State& state) {
  pixman_transform_t t;
  pixman_transform_init_translate(&t, pixman_int_to_fixed(128), pixman_int_to_fixed(128));
  pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(0.3)),
                          pixman_double_to_fixed(std::sin(0.3)));
  pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(-128), pixman_int_to_fixed(-128));
  PixmanTransformed(state, t, 256, 256);
}
BENCHMARK(BM_PixmanRotate);

void BM_PixmanOver(benchmark::State& state) {
  Image32 target(256, 256);
  pixman_image_t* src = PixmanOf(Source());
  pixman_image_t* dst = PixmanOf(target);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, 256, 256);
    benchmark::DoNotOptimize(target.pixels());
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetRate(state, 256 * 256);
}
BENCHMARK(BM_PixmanOver);

}  // namespace
}  // namespace kestal

BENCHMARK_MAIN();
