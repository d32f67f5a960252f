// Image32 whole-image transforms on a random 256x256 source: rescale x2 and
// rotate (with and without resize), in megapixels of output per second, next
// to memcpy of the same number of output bytes in the same run.
#include <benchmark/benchmark.h>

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
  state.counters["MP/s"] = benchmark::Counter(double(state.iterations()) * pixels_per_iteration / 1e6,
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

}  // namespace
}  // namespace kestal

BENCHMARK_MAIN();
