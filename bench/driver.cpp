// Full-screen DrawRectangle through the loaded standard32.so (opaque and
// alpha 128) at 320x240 and 640x480, in pixels per second, with memset of the
// same bytes in the same run. Runs headless under SDL's offscreen driver.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/DriverInterface.h"

namespace {

// Loads the video driver library, looks up its entry points by name and times full-screen
// rectangles drawn through them. One Loaded object serves the whole process, and Screen switches
// it between sizes. A failed load leaves the function pointers null, which Screen reports as false
// so that the benchmark is skipped. The memset run needs no driver and gives the reference rate.
struct Loaded {
  void* lib = nullptr;
  SDL_Window* window = nullptr;
  bool (*init)(void*, int, int) = nullptr;
  void (*close)() = nullptr;
  void (*rect)(int, int, int, int, RGBA) = nullptr;
  int width = 0, height = 0;

  Loaded() {
    // Has to come before SDL_Init, which reads the variable. The final 0 keeps a value already set
    // in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const char* base = std::getenv("KESTAL_BASE");
    const std::string path = std::string(base ? base : KESTAL_BASE_DIR) +
                             "/system/video/standard32.so";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("bench", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib || !window) return;
    init = reinterpret_cast<bool (*)(void*, int, int)>(dlsym(lib, "InitVideoDriver"));
    close = reinterpret_cast<void (*)()>(dlsym(lib, "CloseVideoDriver"));
    rect = reinterpret_cast<void (*)(int, int, int, int, RGBA)>(dlsym(lib, "DrawRectangle"));
  }
  bool Screen(int w, int h) {
    if (!init || !close || !rect) return false;
    if (w == width && h == height) return true;
    // width is 0 until a first size is requested, so there is no open screen to close on that
    // call.
    if (width) close();
    width = w;
    height = h;
    return init(window, w, h);
  }
};

// Built on first use, so SDL and the library are loaded only when a driver benchmark actually
// runs, and later runs share the result.
Loaded& Driver() {
  static Loaded loaded;
  return loaded;
}

int Width(int which) { return which ? 640 : 320; }
int Height(int which) { return which ? 480 : 240; }

// args: screen (0 = 320x240, 1 = 640x480), alpha
void BM_DriverRectangle(benchmark::State& state) {
  const int w = Width(int(state.range(0))), h = Height(int(state.range(0)));
  Loaded& d = Driver();
  if (!d.Screen(w, h)) return state.SkipWithError("standard32.so did not load or init");
  const RGBA colour{200, 100, 50, uint8_t(state.range(1))};
  for (auto _ : state) {
    d.rect(0, 0, w, h, colour);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(w) * h);
}

void BM_Memset(benchmark::State& state) {
  const int w = Width(int(state.range(0))), h = Height(int(state.range(0)));
  std::vector<RGBA> px(size_t(w) * h);
  for (auto _ : state) {
    std::memset(px.data(), 0x5a, px.size() * sizeof(RGBA));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(w) * h);
}

BENCHMARK(BM_Memset)->Arg(0)->Arg(1);
BENCHMARK(BM_DriverRectangle)->ArgsProduct({{0, 1}, {255, 128}});

}  // namespace

BENCHMARK_MAIN();
