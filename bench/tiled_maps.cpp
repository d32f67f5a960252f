// Tiled maps in the engine. Opening a 200 x 200, 4-layer .tmx (base64 zlib
// data, as Tiled saves it, and a 64-tile sheet) directly against opening the
// map file map_from_tmx makes of it, both as the map engine opens a map
// (tile images through the loaded standard32.so). And one map frame at
// 640x480 of a converted map whose layers use flipped tiles, a group and
// opacity, against the same map without them. bench/tiled_figures.py prints
// the ratios of one run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/HeadlessScreen.h"
#include "files/DefaultFileSystem.h"
#include "formats/tiled/TmxReader.h"
#include "graphics/ImageFile.h"
#include "mapengine/Camera.h"
#include "mapengine/RuntimeMap.h"
#include "mapengine/TileRenderer.h"
#include "platform/EngineConfig.h"
#include "platform/VideoDriver.h"

namespace {

using namespace kestal;

constexpr int kWidth = 640, kHeight = 480, kCells = 200;
const std::string kDir = "/tmp/kestal-bench-tiled/";

bool Screen() { return bench::HeadlessScreen(kWidth, kHeight); }

std::string Base64Zlib(const std::vector<uint32_t>& gids) {
  uLongf size = compressBound(uLong(gids.size() * 4));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(gids.data()), uLong(gids.size() * 4));
  std::string text(4 * ((size + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                reinterpret_cast<const unsigned char*>(packed.data()), int(size));
  text.resize(size_t(n));
  return text;
}

// A layer's cells: ground everywhere on layer 0, then fewer on each layer
// above; with features, a third of the cells flipped or rotated.
std::vector<uint32_t> Cells(int layer, bool features) {
  std::vector<uint32_t> gids(size_t(kCells) * kCells);
  for (size_t i = 0; i < gids.size(); ++i) {
    const int r = int((i * 7 + i / kCells * 13 + size_t(layer) * 5) % 10);
    uint32_t gid = layer == 0 || r < 3 * layer ? uint32_t(1 + (i * 31 + size_t(layer)) % 64) : 0;
    if (features && gid && i % 3 == 0) gid |= uint32_t(i % 7 + 1) << 29;
    gids[i] = gid;
  }
  return gids;
}

std::string Layer(int n, bool features, const char* attrs) {
  return "<layer name=\"l" + std::to_string(n) + "\" width=\"200\" height=\"200\"" + attrs +
         "><data encoding=\"base64\" compression=\"zlib\">" + Base64Zlib(Cells(n, features)) +
         "</data></layer>\n";
}

// Writes name.tmx (and the sheet) and returns its path.
std::string WriteTmx(const std::string& name, bool features) {
  static const bool sheet = [] {
    std::system(("mkdir -p " + kDir).c_str());
    Image32 picture(128, 128);
    for (int i = 0; i < 128 * 128; ++i)
      picture.pixels()[i] = RGBA{uint8_t(i * 7), uint8_t(i / 128 * 3), uint8_t(i % 128 * 2),
                                 uint8_t(i % 16 < 4 ? 128 : 255)};
    return SaveImageFile(picture, kDir + "tiles.png");
  }();
  (void)sheet;
  std::string body = Layer(0, features, "");
  if (features)
    body += "<group name=\"g\" opacity=\"0.8\">" + Layer(1, true, " opacity=\"0.7\"") +
            Layer(2, true, " tintcolor=\"#c0e0ff\"") + "</group>" + Layer(3, true, "");
  else
    body += Layer(1, false, "") + Layer(2, false, "") + Layer(3, false, "");
  std::ofstream(kDir + name + ".tmx")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" "
         "orientation=\"orthogonal\" renderorder=\"right-down\" width=\"200\" height=\"200\" "
         "tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n<tileset firstgid=\"1\" "
         "name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"64\" columns=\"8\">"
         "<image source=\"tiles.png\" width=\"128\" height=\"128\"/></tileset>\n"
      << body << "</map>\n";
  return kDir + name + ".tmx";
}

// The map file map_from_tmx writes for the .tmx.
std::string Convert(const std::string& tmx) {
  Map map;
  std::string error;
  ReadTmx(tmx, TiledFiles{DiskFileSystem(), false}, TmxView(), {}, map, error);
  const std::string rmp = tmx.substr(0, tmx.size() - 4) + ".rmp";
  map.write(rmp, DiskFileSystem());
  return rmp;
}

// The map engine opens maps by paths inside the game: here, the directory
// the maps are written to.
void Open(benchmark::State& state, const std::string& path) {
  if (!Screen() || chdir(kDir.c_str()) != 0) return state.SkipWithError("no screen or maps");
  for (auto _ : state) {
    RuntimeMap map;
    if (!map.Load(path, DiskFileSystem())) return state.SkipWithError("the map did not load");
    benchmark::DoNotOptimize(map.NumLayers());
  }
}

std::string Name(const std::string& path) { return path.substr(kDir.size()); }

void BM_OpenTmx(benchmark::State& state) { Open(state, Name(WriteTmx("open", false))); }
void BM_OpenConvertedRmp(benchmark::State& state) {
  Open(state, Name(Convert(WriteTmx("open", false))));
}

void Frame(benchmark::State& state, bool features) {
  if (!Screen()) return state.SkipWithError("standard32.so did not load");
  RuntimeMap map;
  if (!map.Load(Convert(WriteTmx(features ? "features" : "plain", features)), DiskFileSystem()))
    return state.SkipWithError("the map did not load");
  Camera camera;
  camera.x = 1603;
  camera.y = 1207;
  for (auto _ : state) {
    map.Animate();
    for (int l = 0; l < map.NumLayers(); ++l)
      DrawLayerTiles(map, l, camera, camera.View(map, l, kWidth, kHeight), kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}

void BM_FramePlain(benchmark::State& state) { Frame(state, false); }
void BM_FrameFlippedGroupedFaded(benchmark::State& state) { Frame(state, true); }

BENCHMARK(BM_OpenTmx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenConvertedRmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFlippedGroupedFaded)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
