// Loading a large map and decoding a FLIC animation.
//
// BM_MapLoad reads a 256x256-tile map with 4 layers and an embedded
// 1,024-tile (16x16) tileset; BM_MapFileBytes reads the same file's bytes
// through the same file system, the reference for the map figure.
// BM_FlicDecode decodes a 320x200 animation (a byte-run first frame, then
// word-delta frames changing a band of lines, then the ring frame) and
// reports frames per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/DefaultFileSystem.h"
#include "formats/Animation.h"
#include "formats/BinaryIO.h"
#include "formats/Map.h"

namespace kestal {
namespace {

// Builds its own input files, a map and a FLIC animation, and times reading them back through the
// disk file system. Each file is made once, on the first request for its path, in a temporary
// directory created for the process. The benchmarks fetch the path before their loop, so
// generating a file is not timed.
std::string ScratchPath(const char* name) {
  static std::string dir = [] {
    char pattern[] = "/tmp/kestal_bench_formats_XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  return dir + "/" + name;
}

const std::string& MapPath() {
  static std::string path = [] {
    Map map;
    for (int l = 0; l < 4; ++l) {
      Layer layer;
      layer.resize(256, 256);
      // 7 shares no factor with 1024, so each layer uses all the tiles, shifted by one from the
      // layer before. In layer 1, cell 146 gets tile 1023 and cell 147 wraps to tile 6.
      for (size_t i = 0; i < layer.tiles().size(); ++i) layer.tiles()[i] = int((i * 7 + l) % 1024);
      layer.name = "layer " + std::to_string(l);
      map.appendLayer(layer);
    }
    map.tileset.create(16, 16, 1024);
    for (int t = 0; t < 1024; ++t) {
      // Red holds the low eight bits of t and green the bits from the third up, so no two tiles
      // share a colour: tiles 5 and 261 both have red 5, but green 1 and 65.
      map.tileset.tile(t).image.fill(RGBA{uint8_t(t), uint8_t(t >> 2), 7, 255});
      map.tileset.tile(t).segments.push_back({0, 0, 15, 15});
    }
    const std::string p = ScratchPath("big.rmp");
    map.write(p, DiskFileSystem());
    return p;
  }();
  return path;
}

void BM_MapLoad(benchmark::State& state) {
  const std::string& path = MapPath();
  for (auto _ : state) {
    Map map;
    if (!map.read(path, DiskFileSystem())) state.SkipWithError("map did not load");
    benchmark::DoNotOptimize(map.layers.data());
  }
}
BENCHMARK(BM_MapLoad)->Unit(benchmark::kMillisecond);

void BM_MapFileBytes(benchmark::State& state) {
  const std::string& path = MapPath();
  // Lives outside the loop so that its memory is reused and later iterations time only opening and
  // reading the file.
  std::vector<char> bytes;
  for (auto _ : state) {
    auto file = DiskFileSystem().Open(path, kFileRead);
    bytes.resize(size_t(file->Size()));
    file->Read(bytes.data(), int(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_MapFileBytes)->Unit(benchmark::kMillisecond);

const std::string& FlicPath() {
  static std::string path = [] {
    constexpr int W = 320, H = 200, kFrames = 60;
    auto put16 = [](std::vector<uint8_t>& v, unsigned x) { v.push_back(uint8_t(x)), v.push_back(uint8_t(x >> 8)); };
    auto put32 = [&](std::vector<uint8_t>& v, uint32_t x) { put16(v, x & 0xffff), put16(v, x >> 16); };
    // A frame's size field includes its own 16-byte header: size, magic, chunk count, then zeros
    // up to 16. Chunks do the same with their 6 bytes.
    auto frame = [&](const std::vector<std::vector<uint8_t>>& chunks) {
      std::vector<uint8_t> body;
      for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
      std::vector<uint8_t> f;
      put32(f, uint32_t(16 + body.size()));
      put16(f, 0xF1FA);
      put16(f, unsigned(chunks.size()));
      f.resize(16, 0);
      f.insert(f.end(), body.begin(), body.end());
      return f;
    };
    auto chunk = [&](unsigned type, const std::vector<uint8_t>& data) {
      std::vector<uint8_t> c;
      put32(c, uint32_t(6 + data.size()));
      put16(c, type);
      c.insert(c.end(), data.begin(), data.end());
      return c;
    };
    std::vector<uint8_t> palette;
    // One colour packet that skips no entries; its count byte of 0 stands for 256 in this format.
    put16(palette, 1);
    palette.push_back(0), palette.push_back(0);
    for (int i = 0; i < 256; ++i) palette.push_back(uint8_t(i)), palette.push_back(uint8_t(255 - i)), palette.push_back(uint8_t(i / 2));
    std::vector<uint8_t> run;  // each line: runs of 16 equal bytes
    for (int y = 0; y < H; ++y) {
      // The leading byte is the old packet count, which FLC decoders ignore in favour of the line
      // width. With 20 runs of two bytes, a line takes 41 bytes.
      run.push_back(0);
      for (int x = 0; x < W; x += 16) run.push_back(16), run.push_back(uint8_t(x + y));
    }
    std::vector<std::vector<uint8_t>> frames = {frame({chunk(4, palette), chunk(15, run)})};
    for (int k = 1; k <= kFrames; ++k) {
      std::vector<uint8_t> delta;  // 40 lines from line k, each copying a 64-pixel span
      // Counts the 40 changed lines and the closing line without packets. Skipped lines are not
      // counted.
      put16(delta, 41);
      // A word with its top two bits set is a negative line skip: k = 1 gives 0xFFFF and k = 60
      // gives 0xFFC4. The last changed line is k + 78, at most 138, so it stays inside the
      // picture.
      put16(delta, uint16_t(-k));  // skip k lines
      for (int l = 0; l < 40; ++l) {
        if (l) put16(delta, 0xFFFF);  // skip one line between changed lines
        // One packet: skip k columns, then copy 32 words, which are the 64 bytes that follow. The
        // span ends at column 123 at most.
        put16(delta, 1);
        delta.push_back(uint8_t(k));
        delta.push_back(32);
        for (int p = 0; p < 64; ++p) delta.push_back(uint8_t(p + k));
      }
      put16(delta, 0);
      frames.push_back(frame({chunk(7, delta)}));
    }
    uint8_t header[128] = {};
    Put16(header + 4, 0xAF12);
    // 61 frames are written but 60 declared, because the format leaves the closing ring frame out
    // of the count.
    Put16(header + 6, kFrames);
    Put16(header + 8, W);
    Put16(header + 10, H);
    Put16(header + 12, 8);
    Put32(header + 16, 70);
    Put32(header + 80, 128);
    // Offset of the second frame. The first takes 9000 bytes, 16 of header, 778 of palette chunk
    // and 8206 of run chunk, so this is 9128.
    Put32(header + 84, uint32_t(128 + frames[0].size()));
    std::vector<uint8_t> file(header, header + 128);
    for (const auto& f : frames) file.insert(file.end(), f.begin(), f.end());
    const std::string p = ScratchPath("big.flc");
    FILE* fp = std::fopen(p.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), fp);
    std::fclose(fp);
    return p;
  }();
  return path;
}

void BM_FlicDecode(benchmark::State& state) {
  auto flic = OpenAnimation(FlicPath(), DiskFileSystem());
  if (!flic) {
    state.SkipWithError("animation did not open");
    return;
  }
  std::vector<RGBA> pixels(size_t(flic->GetWidth()) * flic->GetHeight());
  for (auto _ : state) {
    // The animation stays open across iterations, so each call continues from the last decoded
    // frame and opening is not timed.
    flic->ReadNextFrameRGBA(pixels.data());
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlicDecode);

}  // namespace
}  // namespace kestal

BENCHMARK_MAIN();
