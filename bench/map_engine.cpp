// One map frame at 640x480 (four visible layers of 16-pixel tiles, some
// animated) drawn through the loaded standard32.so, without persons and with
// 200 of mixed sizes (one in twenty rotated, one in twenty scaled, the rest
// plain) on the four layers, against memcpy of the four layers' pixels in the
// same run; and one step of tile animation for a 65,535-tile tileset against
// a 100-tile one, ten animated tiles each. Runs headless under SDL's
// offscreen driver.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/GameEngine.h"
#include "bench/HeadlessScreen.h"
#include "files/DefaultFileSystem.h"
#include "files/Directory.h"
#include "formats/Map.h"
#include "formats/Spriteset.h"
#include "graphics/LoadedSpriteset.h"
#include "mapengine/Camera.h"
#include "mapengine/MapRenderer.h"
#include "mapengine/PersonRenderer.h"
#include "mapengine/Persons.h"
#include "mapengine/RuntimeMap.h"
#include "mapengine/TileRenderer.h"
#include "platform/EngineConfig.h"
#include "platform/VideoDriver.h"

namespace {

using namespace kestal;

constexpr int kWidth = 640, kHeight = 480;

bool Screen() { return bench::HeadlessScreen(kWidth, kHeight); }

RGBA Pixel(int tile, int x, int y) {
  return RGBA{uint8_t(tile * 37 + x), uint8_t(tile * 11 + y), uint8_t(x * y), 255};
}

// Tiles 0-15 opaque ground, 16-31 trees (opaque with clear corners), 32-39
// half-transparent water, 40 empty; tiles 0-3 animated.
Tileset MakeTileset(int count, int size) {
  Tileset tileset;
  tileset.create(size, size, count);
  for (int t = 0; t < count; ++t) {
    Tile& tile = tileset.tile(t);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        RGBA p = Pixel(t, x, y);
        if (t >= 16 && t < 32 && (x + y < 5 || x + y > 2 * size - 7)) p.alpha = 0;
        if (t >= 32 && t < 40) p.alpha = 128;
        if (t == 40 % count && count > 40) p.alpha = 0;
        tile.image.pixels()[y * size + x] = p;
      }
  }
  return tileset;
}

std::string WriteMap(const std::string& name, int tiles, int size, int animated, int layers_w,
                     int layers_h) {
  Map map;
  map.tileset = MakeTileset(tiles, size);
  for (int i = 0; i < animated; ++i) {
    Tile& tile = map.tileset.tile(i * (tiles / animated));
    tile.animated = true;
    tile.delay = 2;
    tile.next_tile = (i * (tiles / animated) + 1) % tiles;
  }
  for (int l = 0; l < 4; ++l) {
    Layer layer;
    layer.resize(layers_w, layers_h);
    for (int y = 0; y < layers_h; ++y)
      for (int x = 0; x < layers_w; ++x) {
        const int r = (x * 7 + y * 13 + l * 5) % 10;
        int t = r % 16;                           // ground
        if (l == 1) t = r < 7 ? 40 : 16 + r;      // trees over 30 % of the cells
        if (l == 2) t = r < 8 ? 40 : 32 + r % 8;  // water over 20 %
        if (l == 3) t = r < 9 ? 40 : r;           // a few opaque tiles
        layer.setTile(x, y, tiles > 40 ? t : t % tiles);
      }
    map.appendLayer(layer);
  }
  const std::string path = "/tmp/kestal-bench-" + name + ".rmp";
  map.write(path, DiskFileSystem());
  return path;
}

RuntimeMap& FrameMap() {
  static RuntimeMap map;
  static const bool loaded = map.Load(WriteMap("frame", 64, 16, 4, 60, 45), DiskFileSystem());
  (void)loaded;
  return map;
}

Camera FrameCamera() {
  Camera camera;
  camera.x = 470;
  camera.y = 333;
  return camera;
}

void BM_MapFrame(benchmark::State& state) {
  if (!Screen()) return state.SkipWithError("standard32.so did not load");
  RuntimeMap& map = FrameMap();
  const Camera camera = FrameCamera();
  for (auto _ : state) {
    map.Animate();
    for (int l = 0; l < map.NumLayers(); ++l)
      DrawLayerTiles(map, l, camera, camera.View(map, l, kWidth, kHeight), kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(4) * kWidth * kHeight * 4);
}

// A w x h sprite: opaque inside the ellipse the picture holds, clear outside.
Image32 Sprite(int w, int h, uint8_t shade) {
  Image32 image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
      const uint8_t alpha = dx * dx + dy * dy < 0.25 ? 255 : 0;
      image.pixels()[y * w + x] = RGBA{shade, uint8_t(y * 4), uint8_t(x * 4), alpha};
    }
  return image;
}

// 200 persons of four sizes spread over the screen's part of the map.
struct Crowd {
  GamesList games;
  GameEngine engine{DiskFileSystem(), nullptr, games, "", ""};
  Persons persons{engine};

  explicit Crowd(const Camera& camera) {
    const int sizes[4][2] = {{16, 32}, {24, 24}, {32, 32}, {48, 48}};
    LoadedSpriteset* sets[4];
    for (int i = 0; i < 4; ++i) {
      Spriteset s;
      s.create(sizes[i][0], sizes[i][1], 1, 1, 1);
      s.image(0) = Sprite(sizes[i][0], sizes[i][1], uint8_t(60 * i));
      s.setBase(0, sizes[i][1] - 8, sizes[i][0], sizes[i][1]);
      sets[i] = LoadedSpriteset::FromSpriteset(s);
    }
    std::mt19937 random(11);
    for (int n = 0; n < 200; ++n) {
      const double x = camera.x - kWidth / 2 + double(random() % kWidth);
      const double y = camera.y - kHeight / 2 + double(random() % kHeight);
      LoadedSpriteset* sprite = engine.ShareSpriteset(sets[n % 4]);
      Person& p = persons.Add("p" + std::to_string(n), "", false, sprite, x, y, int(random() % 4));
      if (n % 20 == 3) p.angle = 0.1 * double(random() % 60);
      if (n % 20 == 13) p.Scale(n % 40 == 13 ? 1.5 : 0.75, 1.25);
    }
    for (LoadedSpriteset* s : sets) engine.DestroySpriteset(s);
  }
};

void BM_MapFrameWithPersons(benchmark::State& state) {
  if (!Screen()) return state.SkipWithError("standard32.so did not load");
  RuntimeMap& map = FrameMap();
  const Camera camera = FrameCamera();
  static Crowd crowd(camera);
  PersonRenderer renderer;
  for (auto _ : state) {
    map.Animate();
    renderer.Collect(crowd.persons, map.NumLayers());
    for (int l = 0; l < map.NumLayers(); ++l) DrawLayer(map, l, camera, renderer, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(4) * kWidth * kHeight * 4);
}

// The reference: each of four layer-sized pictures copied onto one screen.
void BM_MemcpyFourLayers(benchmark::State& state) {
  const size_t pixels = size_t(kWidth) * kHeight;
  std::vector<RGBA> screen(pixels);
  std::vector<std::vector<RGBA>> layers(4, std::vector<RGBA>(pixels, RGBA{1, 2, 3, 255}));
  for (auto _ : state) {
    for (const std::vector<RGBA>& layer : layers) {
      std::memcpy(screen.data(), layer.data(), pixels * sizeof(RGBA));
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(state.iterations() * int64_t(4) * kWidth * kHeight * 4);
}

// args: tiles in the tileset (10 of them animated)
void BM_TileAnimation(benchmark::State& state) {
  if (!Screen()) return state.SkipWithError("standard32.so did not load");
  const int tiles = int(state.range(0));
  RuntimeMap map;
  if (!map.Load(WriteMap("anim" + std::to_string(tiles), tiles, 1, 10, 4, 4), DiskFileSystem()))
    return state.SkipWithError("the map did not load");
  for (auto _ : state) {
    map.Animate();
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_MemcpyFourLayers);
BENCHMARK(BM_MapFrame);
BENCHMARK(BM_MapFrameWithPersons);
BENCHMARK(BM_TileAnimation)->Arg(100)->Arg(65535);

}  // namespace

BENCHMARK_MAIN();
