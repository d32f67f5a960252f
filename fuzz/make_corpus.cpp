// make_fuzz_corpus <directory>: seed files for the fuzz targets, one
// subdirectory per target, written by the engine's own writers where a format
// has one (maps, tilesets, spritesets, fonts, window styles, configuration
// files) and laid out byte by byte for the versions and formats that only
// have readers (old spritesets, fonts and window styles, FLIC). Small sizes
// keep every seed a few kilobytes, so mutations reach the structure.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/ConfigFile.h"
#include "files/DefaultFileSystem.h"
#include "formats/FontFile.h"
#include "formats/Map.h"
#include "formats/Spriteset.h"
#include "formats/WindowStyleFile.h"

namespace kestal {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends integers low byte first to byte vectors, so a whole file is laid out in memory before it
// is written. Each format has a function that takes a directory, writes its seeds there and
// returns whether that worked. Fixed-size headers are made by appending the fields and then
// padding to the header's length, so the order of the calls is the file layout. At the end, main
// runs these functions through a table and turns their results into the exit status.
void U8(Bytes& b, unsigned v) { b.push_back(uint8_t(v)); }
// U8 keeps only the low byte, so bits above the sixteenth are dropped; 0xAF12 is stored as 12 AF.
void U16(Bytes& b, unsigned v) { U8(b, v & 0xff), U8(b, v >> 8); }
void U32(Bytes& b, uint32_t v) { U16(b, v & 0xffff), U16(b, v >> 16); }
void Zeros(Bytes& b, size_t n) { b.insert(b.end(), n, 0); }
// Only ever grows the vector: if b is already longer than n it stays as it is, so fields appended
// before the call must fit in n bytes.
void PadTo(Bytes& b, size_t n) {
  if (b.size() < n) b.resize(n, 0);
}
// Byte i is i * 37 + seed modulo 256: seed 5 gives 5, 42, 79. Equal seeds and lengths give equal
// bytes.
void Pattern(Bytes& b, size_t n, int seed) {
  for (size_t i = 0; i < n; ++i) U8(b, unsigned(i * 37 + seed));
}

// A failed open leaves the stream in a failed state and the write then does nothing, so the one
// test at the end covers both. The directory must already exist.
bool WriteFile(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  return bool(out);
}

Tileset SmallTileset(int count) {
  Tileset t;
  t.create(4, 4, count);
  for (int i = 0; i < count; ++i) {
    Tile& tile = t.tile(i);
    tile.image.fill({uint8_t(40 * i), 80, 160, 255});
    tile.name = i % 2 ? "water" : "";
    tile.animated = i == 0;
    // The tiles form a ring: with three tiles the successors are 1, 2 and 0, so the last index
    // stays in range.
    tile.next_tile = (i + 1) % count;
    tile.delay = 3;
    if (i == 1) tile.segments.push_back({0, 0, 3, 3});
  }
  return t;
}

bool Maps(const std::string& dir) {
  Map map;
  Layer ground;
  ground.resize(3, 2);
  ground.name = "ground";
  // Alternates tiles 0 and 1, the two that SmallTileset(2) provides below.
  for (int i = 0; i < 6; ++i) ground.tiles()[size_t(i)] = i % 2;
  ground.segments.push_back({0, 0, 8, 8});
  map.appendLayer(ground);
  Layer top;
  top.resize(2, 2);
  top.parallax = true;
  top.parallax_x = 0.5f;
  top.visible = false;
  map.appendLayer(top);
  map.start_layer = 1;
  map.scripts[SCRIPT_ON_ENTER_MAP] = "SetTalkActivationKey(KEY_SPACE);";
  MapEntity person;
  person.name = "guard";
  person.spriteset = "guard.rss";
  person.scripts[SCRIPT_ON_ACTIVATE_TALK] = "Talk();";
  map.entities.push_back(person);
  MapEntity trigger;
  trigger.kind = MapEntity::kTrigger;
  trigger.layer = 1;
  trigger.trigger_script = "Exit();";
  map.entities.push_back(trigger);
  map.zones.push_back({2, 2, 30, 20, 0, 4, "Zone();"});
  map.tileset = SmallTileset(2);
  bool ok = map.write(dir + "/embedded.rmp", DiskFileSystem());
  map.tileset_file = "t.rts";
  // The same map again, now naming a tileset file; the map target serves its input under that name
  // too. The write stands left of && so that it runs even when the first one failed.
  ok = map.write(dir + "/external.rmp", DiskFileSystem()) && ok;
  return ok;
}

bool Tilesets(const std::string& dir) {
  bool ok = SmallTileset(3).save(dir + "/three.rts", DiskFileSystem());
  // A tile with the pixel mask obstruction type, which only old files have.
  Bytes b = {'.', 'r', 't', 's'};
  // These fields take 16 bytes with the signature. After the padding to 256 come 16 bytes of 2x2
  // image, a 32-byte block and 4 mask bytes, one per pixel, 308 bytes in all.
  U16(b, 1), U16(b, 1), U16(b, 2), U16(b, 2), U16(b, 32), U8(b, 0), U8(b, 1);
  PadTo(b, 256);
  Pattern(b, 2 * 2 * 4, 1);
  Bytes block(32, 0);
  block[7] = 1;
  b.insert(b.end(), block.begin(), block.end());
  Pattern(b, 2 * 2, 3);
  return WriteFile(dir + "/mask.rts", b) && ok;
}

Bytes SpritesetHeader(int version, int images, int w, int h, int directions) {
  Bytes b = {'.', 'r', 's', 's'};
  U16(b, version), U16(b, images), U16(b, w), U16(b, h), U16(b, directions);
  // For a 2x1 frame these are 0, 1, 1 and 4, so the last value lies beyond the frame height.
  U16(b, 0), U16(b, 1), U16(b, w - 1), U16(b, h + 3);
  PadTo(b, 128);
  return b;
}

bool Spritesets(const std::string& dir) {
  Spriteset s;
  bool ok = s.create(2, 3, 3, 2, 2);
  s.setDirectionName(0, "north");
  s.setFrameIndex(1, 1, 2);
  s.setFrameDelay(1, 1, 5);
  s.setBase(0, 0, 1, 2);
  // The write is skipped if create failed, and ok then stays false.
  ok = ok && s.write(dir + "/version3.rss", DiskFileSystem());
  Bytes v1 = SpritesetHeader(1, 0, 1, 1, 0);
  // The header's image and direction counts are 0, yet 64 one-pixel images of 4 bytes follow. The
  // seed i % 3 leaves only three distinct ones among them.
  for (int i = 0; i < 64; ++i) Pattern(v1, 4, i % 3);
  Bytes v2 = SpritesetHeader(2, 0, 2, 1, 2);
  for (int d = 0; d < 2; ++d) {
    Bytes direction(64, 0);
    direction[0] = 2;
    v2.insert(v2.end(), direction.begin(), direction.end());
    // Each frame has a 32-byte header, 6 bytes of fields and 26 zeros, then 8 bytes for its 2x1
    // image. The seed is d, so both frames of one direction hold the same bytes.
    for (int f = 0; f < 2; ++f) {
      U16(v2, 2), U16(v2, 1), U16(v2, 4 + f);
      Zeros(v2, 26);
      Pattern(v2, 2 * 4, d);  // the second direction repeats the first's image
    }
  }
  return WriteFile(dir + "/version1.rss", v1) && WriteFile(dir + "/version2.rss", v2) && ok;
}

bool Fonts(const std::string& dir) {
  FontModel font;
  for (int c = 0; c < 4; ++c) {
    // Widths run from 1 to 4 and alpha from 0 to 180, so no two characters are alike.
    RgbaBitmap bitmap(c + 1, 2, {255, 255, 255, uint8_t(60 * c)});
    font.characters.push_back(bitmap);
  }
  bool ok = WriteFontFile(dir + "/version2.rfn", DiskFileSystem(), font);
  Bytes v1 = {'.', 'r', 'f', 'n'};
  U16(v1, 1), U16(v1, 3);
  PadTo(v1, 256);
  // A 32-byte character header is followed by one byte per pixel, 4 for a 2x2 character, not four
  // bytes per pixel as in the spriteset images.
  for (int c = 0; c < 3; ++c) {
    U16(v1, 2), U16(v1, 2);
    Zeros(v1, 28);
    Pattern(v1, 4, c);
  }
  return WriteFile(dir + "/version1.rfn", v1) && ok;
}

bool WindowStyles(const std::string& dir) {
  WindowStyleModel style;
  // Widths cycle through 1, 2 and 3, a mix that needs the per-piece sizes of version 2.
  for (int i = 0; i < kWindowPieceCount; ++i) style.pieces[size_t(i)] = RgbaBitmap(1 + i % 3, 2);
  style.background_mode = kBackgroundTiledGradient;
  style.extensions = {1, 2, 3, 4};
  bool ok = WriteWindowStyleFile(dir + "/version2.rws", DiskFileSystem(), style);
  Bytes v1 = {'.', 'r', 'w', 's'};
  // Edge width 2 makes each piece below 2 * 2 * 4 = 16 bytes. Corner colours and extensions come
  // from the zero padding.
  U16(v1, 1), U8(v1, 2), U8(v1, 1);
  PadTo(v1, 64);
  for (int i = 0; i < kWindowPieceCount; ++i) Pattern(v1, 2 * 2 * 4, i);
  return WriteFile(dir + "/version1.rws", v1) && ok;
}

Bytes FlicChunk(unsigned type, const Bytes& data) {
  Bytes b;
  // The size counts its own 4 bytes and the 2 of the type, so an empty chunk stores 6.
  U32(b, uint32_t(6 + data.size()));
  U16(b, type);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

Bytes FlicFrame(const std::vector<Bytes>& chunks) {
  Bytes body;
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  // The size includes this 16-byte header, so the body has to be assembled first.
  U32(b, uint32_t(16 + body.size()));
  U16(b, 0xF1FA), U16(b, unsigned(chunks.size()));
  Zeros(b, 8);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// A 4x3 FLIC with two frames and a ring frame, using every chunk type.
bool Flics(const std::string& dir) {
  constexpr int kW = 4, kH = 3;
  Bytes palette;
  U16(palette, 1), U8(palette, 0), U8(palette, 4);
  Pattern(palette, 12, 5);
  Bytes palette64;
  U16(palette64, 1), U8(palette64, 2), U8(palette64, 1), U8(palette64, 63), U8(palette64, 0),
      U8(palette64, 9);
  Bytes copy;
  Pattern(copy, kW * kH, 2);
  Bytes run;  // per line: packet count, then count and byte / -count and bytes
  for (int y = 0; y < kH; ++y) U8(run, 1), U8(run, 4), U8(run, unsigned(y));
  Bytes bytes_delta;  // first line, lines, packets per line: skip, count, data
  U16(bytes_delta, 1), U16(bytes_delta, 1), U8(bytes_delta, 1), U8(bytes_delta, 1),
      U8(bytes_delta, 2), U8(bytes_delta, 7), U8(bytes_delta, 8);
  Bytes words_delta;  // lines, then a skip of one line and one packet
  // 0xFFFF is -1, skipping one line; the count 0xFF is also -1, so the single word 3, 4 is
  // repeated once.
  U16(words_delta, 1), U16(words_delta, 0xFFFF), U16(words_delta, 1), U8(words_delta, 0),
      U8(words_delta, 0xFF), U8(words_delta, 3), U8(words_delta, 4);
  const Bytes frames[] = {
      FlicFrame({FlicChunk(4, palette), FlicChunk(16, copy)}),
      FlicFrame({FlicChunk(11, palette64), FlicChunk(15, run), FlicChunk(12, bytes_delta)}),
      FlicFrame({FlicChunk(7, words_delta), FlicChunk(13, {}), FlicChunk(99, {1, 2})}),
  };
  Bytes b;
  // The frame count is 2 although three frames follow, since the ring frame is not counted.
  U32(b, 0), U16(b, 0xAF12), U16(b, 2), U16(b, kW), U16(b, kH), U16(b, 8), U16(b, 0);
  U32(b, 70);
  PadTo(b, 80);
  U32(b, 128);
  // The first frame is 16 + 22 + 18 = 56 bytes, which puts the second at 184.
  U32(b, uint32_t(128 + frames[0].size()));
  PadTo(b, 128);
  for (const Bytes& f : frames) b.insert(b.end(), f.begin(), f.end());
  Bytes old = b;  // an old file: no frame offsets, frames right after the header
  std::fill(old.begin() + 80, old.begin() + 88, 0);
  return WriteFile(dir + "/chunks.flc", b) && WriteFile(dir + "/old.fli", old);
}

bool Configs(const std::string& dir) {
  ConfigFile config;
  config.WriteString("", "name", "Fuzzing");
  config.WriteInt("", "screen_width", 320);
  config.WriteDouble("Video", "gamma", 1.5);
  config.WriteBool("Keyboard", "KEY_UP", true);
  // Brackets and equals signs are the file's own syntax, so this entry puts delimiters inside a
  // section name, a key and a value.
  config.WriteString("[odd]", "a=b", "=c");
  return config.Save(dir + "/written.ini", &DiskFileSystem());
}

}  // namespace
}  // namespace kestal

int main(int argc, char** argv) {
  using namespace kestal;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_corpus <directory>\n");
    return 2;
  }
  const std::string root = argv[1];
  const struct {
    const char* target;
    bool (*write)(const std::string&);
  } kSeeds[] = {{"map", Maps},         {"tileset", Tilesets},          {"spriteset", Spritesets},
                {"font", Fonts},       {"window_style", WindowStyles}, {"flic", Flics},
                {"config_file", Configs}};
  bool ok = true;
  for (const auto& seed : kSeeds) {
    const std::string dir = root + "/" + seed.target;
    // An existing directory is fine; any other failure throws and ends the program, as no error
    // code is passed.
    std::filesystem::create_directories(dir);
    // A failure is reported and the loop goes on, so the remaining formats still get their seeds.
    if (!seed.write(dir)) {
      std::fprintf(stderr, "make_fuzz_corpus: could not write the %s seeds\n", seed.target);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
