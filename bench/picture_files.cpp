// Loading picture files into an Image32.
//
// BM_GifLoad reads a 1024x768 GIF of 256 colours (ImageMagick's plasma) with
// the engine's own GIF reader; BM_GifLoadByLibrary decodes the same file
// with SDL2_image's GIF decoder and converts it to RGBA, which is what the
// engine did before it had its own reader, the reference for the figure;
// BM_PngLoad reads the same picture as a PNG.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "files/DefaultFileSystem.h"
#include "graphics/ImageFile.h"

namespace kestal {
namespace {

// The picture as name ("x.gif", "x.png"), made once; empty when ImageMagick
// cannot make it.
std::string Picture(const char* name) {
  static const std::string dir = [] {
    char pattern[] = "/tmp/kestal_bench_pictures_XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "");
  }();
  const std::string path = dir + "/" + name;
  const std::string command = "test -f '" + path + "' || convert -seed 7 -size 1024x768 "
                              "plasma:fractal -colors 256 '" + path + "' >/dev/null 2>&1";
  return !dir.empty() && std::system(command.c_str()) == 0 ? path : "";
}

void Load(benchmark::State& state, const char* name) {
  const std::string path = Picture(name);
  for (auto _ : state) {
    Image32 image;
    if (path.empty() || !LoadImageFile(image, path, DiskFileSystem())) {
      state.SkipWithError("the picture did not load");
      return;
    }
    benchmark::DoNotOptimize(image.pixels());
  }
}

void BM_GifLoad(benchmark::State& state) { Load(state, "plasma.gif"); }
BENCHMARK(BM_GifLoad)->Unit(benchmark::kMillisecond);

void BM_GifLoadByLibrary(benchmark::State& state) {
  const std::string path = Picture("plasma.gif");
  for (auto _ : state) {
    SDL_RWops* rw = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* decoded = rw ? IMG_LoadGIF_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Surface* rgba =
        decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(decoded);
    if (!rgba) {
      state.SkipWithError("the picture did not decode");
      return;
    }
    benchmark::DoNotOptimize(rgba->pixels);
    SDL_FreeSurface(rgba);
  }
}
BENCHMARK(BM_GifLoadByLibrary)->Unit(benchmark::kMillisecond);

void BM_PngLoad(benchmark::State& state) { Load(state, "plasma.png"); }
BENCHMARK(BM_PngLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestal

BENCHMARK_MAIN();
