// One map frame through the loaded standard32.so at 640x480: four layers of
// 16-pixel tiles (an opaque ground, three sparse layers of tiles with
// transparent edges) and 200 persons of mixed sizes on them, one in twenty
// rotated and one in twenty scaled, the rest plain; against memcpy of the four layers'
// pixels in the same run, and the same frame without persons. Runs headless
// under SDL's offscreen driver from the built base directory.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/GameEngine.h"
#include "files/DefaultFileSystem.h"
#include "formats/Map.h"
#include "formats/Spriteset.h"
#include "graphics/LoadedSpriteset.h"
#include "mapengine/Camera.h"
#include "mapengine/MapRenderer.h"
#include "mapengine/PersonRenderer.h"
#include "mapengine/Persons.h"
#include "mapengine/RuntimeMap.h"
#include "platform/EngineConfig.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

constexpr int kWidth = 640, kHeight = 480, kLayers = 4, kTiles = 100;

// A w x h picture: opaque inside the ellipse the picture holds, transparent
// outside, shaded so rows differ.
Image32 Blob(int w, int h, uint8_t shade) {
  Image32 image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
      const bool inside = dx * dx + dy * dy < 0.25;
      image.pixels()[y * w + x] = RGBA{shade, uint8_t(y * 4), uint8_t(x * 4), uint8_t(inside ? 255 : 0)};
    }
  return image;
}

bool WriteMap(const std::string& path) {
  Map map;
  map.tileset.create(16, 16, 3);
  for (int i = 0; i < 16 * 16; ++i)
    map.tileset.tile(0).image.pixels()[i] = RGBA{uint8_t(i), 90, uint8_t(i * 7), 255};
  map.tileset.tile(1).image = Image32(16, 16);  // every alpha 0
  map.tileset.tile(2).image = Blob(16, 16, 200);
  std::mt19937 random(7);
  for (int l = 0; l < kLayers; ++l) {
    Layer layer;
    layer.resize(kTiles, kTiles);
    for (int& tile : layer.tiles()) tile = l == 0 ? 0 : (random() % 4 == 0 ? 2 : 1);
    map.appendLayer(layer);
  }
  return map.write(path, DiskFileSystem());
}

struct Scene {
  GamesList games;
  GameEngine engine{DiskFileSystem(), nullptr, games, "", ""};
  RuntimeMap map;
  Persons persons{engine};
  Camera camera;
  PersonRenderer renderer;
  std::string error;

  Scene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const char* base = std::getenv("KESTAL_BASE");
    if (chdir(base ? base : KESTAL_BASE_DIR) != 0 || SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = "no base directory or no SDL video";
      return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (!window || !LoadVideoDriver(window, EngineConfig()) || !SetScreenSize(kWidth, kHeight)) {
      error = "standard32.so did not load";
      return;
    }
    const std::string path = "/tmp/kestal-bench-map-" + std::to_string(getpid()) + ".rmp";
    const bool loaded = WriteMap(path) && map.Load(path, DiskFileSystem());
    unlink(path.c_str());
    if (!loaded) {
      error = "the map did not load";
      return;
    }
    camera.x = camera.y = 800;
    AddPersons();
  }

  void AddPersons() {
    const int sizes[4][2] = {{16, 32}, {24, 24}, {32, 32}, {48, 48}};
    LoadedSpriteset* sets[4];
    for (int i = 0; i < 4; ++i) {
      Spriteset s;
      s.create(sizes[i][0], sizes[i][1], 1, 1, 1);
      s.image(0) = Blob(sizes[i][0], sizes[i][1], uint8_t(60 * i));
      s.setBase(0, sizes[i][1] - 8, sizes[i][0], sizes[i][1]);
      sets[i] = LoadedSpriteset::FromSpriteset(s);
    }
    std::mt19937 random(11);
    for (int n = 0; n < 200; ++n) {
      const double x = 800 - kWidth / 2 + double(random() % kWidth);
      const double y = 800 - kHeight / 2 + double(random() % kHeight);
      Person& p = persons.Add("p" + std::to_string(n), "", false,
                              engine.ShareSpriteset(sets[n % 4]), x, y, int(random() % kLayers));
      if (n % 20 == 3) p.angle = 0.1 * double(random() % 60);
      if (n % 20 == 13) p.Scale(n % 40 == 13 ? 1.5 : 0.75, 1.25);
    }
    for (LoadedSpriteset* s : sets) engine.DestroySpriteset(s);
  }

  void Frame(bool with_persons) {
    if (with_persons) renderer.Collect(persons, kLayers);
    for (int l = 0; l < kLayers; ++l) {
      if (with_persons)
        DrawLayer(map, l, camera, renderer, kWidth, kHeight);
      else
        DrawLayer(map, l, camera, PersonRenderer(), kWidth, kHeight);
    }
  }
};

Scene& Shared() {
  static Scene scene;
  return scene;
}

void BM_MapFrame(benchmark::State& state) {
  Scene& scene = Shared();
  if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
  const bool with_persons = state.range(0) != 0;
  for (auto _ : state) scene.Frame(with_persons);
  state.SetItemsProcessed(state.iterations());
}

// The reference: the four layers' pixels copied once each.
void BM_MemcpyFourLayers(benchmark::State& state) {
  const size_t bytes = size_t(kWidth) * kHeight * sizeof(RGBA);
  std::vector<uint8_t> from(bytes * kLayers, 1), to(bytes * kLayers);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_MemcpyFourLayers);
BENCHMARK(BM_MapFrame)->Arg(1)->Arg(0);

}  // namespace
}  // namespace kestal

BENCHMARK_MAIN();
