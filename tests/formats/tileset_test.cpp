/*
 * Builds tileset files from TileSpec values, reads them through Tileset and checks the model, the
 * saved bytes and the refusal of bad or cut files. A file is a 256-byte header, the pixels of all
 * tiles, then one block per tile, whose length depends on its name and obstruction type. Because
 * of that, a block read with the wrong length shows up as wrong data in the next one, and several
 * tests rely on this.
 */
#include <gtest/gtest.h>
#include <array>

#include "files/DefaultFileSystem.h"
#include "formats/Tileset.h"
#include "tests/formats/Fixture.h"

namespace kestal {
namespace {

using test::Bytes;
using test::ScratchDir;

// Describes one tile for the builder. Obstruction type 2, the default, stores segments, type 1
// stores a byte per pixel, and type 0 stores nothing.
struct TileSpec {
  uint8_t animated = 0, reflective = 0, obstruction = 2;
  unsigned next = 0, delay = 0;
  std::string name;
  std::vector<std::array<unsigned, 4>> segments;
};

Bytes TilesetHeader(unsigned count, unsigned w, unsigned h, unsigned has_obstruction = 1,
                    const char* signature = ".rts", unsigned version = 1, unsigned bpp = 32) {
  Bytes b;
  b.text(signature).u16(version).u16(count).u16(w).u16(h).u16(bpp).u8(0).u8(has_obstruction);
  return b.padTo(256);
}

// Pixel (x, y) of tile t is (t, x, y, 200 + t).
Bytes TilePixels(unsigned count, unsigned w, unsigned h) {
  Bytes b;
  for (unsigned t = 0; t < count; ++t)
    for (unsigned y = 0; y < h; ++y)
      for (unsigned x = 0; x < w; ++x) b.u8(t).u8(x).u8(y).u8(200 + t);
  return b;
}

// The fixed part is 32 bytes, with the segment count at offset 8, and the name follows with no
// closing zero. Obstruction data comes last and is left out entirely when the header's flag is
// off, whatever type the block names.
Bytes TileBlock(const TileSpec& t, unsigned w, unsigned h, bool has_obstruction) {
  Bytes b;
  b.u8(0).u8(t.animated).u16(t.next).u16(t.delay).u8(0).u8(t.obstruction);
  b.u16(unsigned(t.segments.size())).u16(unsigned(t.name.size())).u8(t.reflective).zeros(19);
  b.text(t.name);
  if (!has_obstruction) return b;
  if (t.obstruction == 1) b.zeros(w * h);
  if (t.obstruction == 2)
    for (auto& s : t.segments) b.u16(s[0]).u16(s[1]).u16(s[2]).u16(s[3]);
  return b;
}

Bytes TilesetFile(const std::vector<TileSpec>& tiles, unsigned w, unsigned h,
                  bool has_obstruction = true) {
  Bytes b = TilesetHeader(unsigned(tiles.size()), w, h, has_obstruction);
  b.append(TilePixels(unsigned(tiles.size()), w, h));
  for (auto& t : tiles) b.append(TileBlock(t, w, h, has_obstruction));
  return b;
}

// A file that cannot be opened also gives false, just like one that is refused.
bool ReadTileset(const std::string& path, Tileset& tileset) {
  auto file = DiskFileSystem().Open(path, kFileRead);
  return file && tileset.read(*file);
}

const std::vector<TileSpec> kThreeTiles = {
    {1, 0, 2, 1, 12, "water", {{0, 0, 15, 0}, {15, 0, 15, 15}}},
    {0, 1, 1, 0, 0, "mask", {}},
    {0, 0, 0, 0, 0, "", {}},
};

TEST(TilesetFile, ReadsEveryObstructionTypeAndWritesSegmentsOnly) {
  ScratchDir dir;
  Tileset tileset;
  ASSERT_TRUE(ReadTileset(dir.write("a.rts", TilesetFile(kThreeTiles, 16, 16)), tileset));
  ASSERT_EQ(tileset.numTiles(), 3);
  EXPECT_EQ(tileset.tileWidth(), 16);
  const Tile& water = tileset.tile(0);
  EXPECT_TRUE(water.animated);
  EXPECT_EQ(water.next_tile, 1);
  EXPECT_EQ(water.delay, 12);
  EXPECT_EQ(water.name, "water");
  EXPECT_EQ(water.segments, (std::vector<Segment>{{0, 0, 15, 0}, {15, 0, 15, 15}}));
  EXPECT_TRUE(tileset.tile(1).reflective);
  EXPECT_TRUE(tileset.tile(1).segments.empty());  // the pixel mask was skipped
  EXPECT_EQ(tileset.tile(2).name, "");
  // Tile 2 has alpha 200 + 2 = 202, which also shows that alpha is kept as stored.
  const RGBA p = tileset.tile(2).image.getPixel(5, 9);
  EXPECT_EQ(p, (RGBA{2, 5, 9, 202}));

  ASSERT_TRUE(tileset.save(dir.path("b.rts"), DiskFileSystem()));
  // The mask tile comes back as type 2 with no segments; names carry no zero.
  std::vector<TileSpec> expected = kThreeTiles;
  // Saving writes type 2 for every tile, so the water segments survive and the other two tiles
  // have a count of 0.
  for (auto& t : expected) t.obstruction = 2;
  EXPECT_EQ(dir.read("b.rts"), TilesetFile(expected, 16, 16));

  Tileset again;
  ASSERT_TRUE(ReadTileset(dir.path("b.rts"), again));
  EXPECT_TRUE(again == tileset);
  ASSERT_TRUE(again.save(dir.path("c.rts"), DiskFileSystem()));
  EXPECT_EQ(dir.read("b.rts"), dir.read("c.rts"));
}

TEST(TilesetFile, WithoutObstructionDataIgnoresTheBlockTypes) {
  ScratchDir dir;
  std::vector<TileSpec> tiles = {{0, 0, 2, 0, 0, "a", {}}, {0, 0, 1, 0, 3, "b", {}}};
  Bytes file = TilesetFile(tiles, 4, 4, false);
  // The first block claims three segments that are not there.
  file[256 + 2 * 64 + 8] = 3;
  Tileset tileset;
  ASSERT_TRUE(ReadTileset(dir.write("a.rts", file), tileset));
  EXPECT_TRUE(tileset.tile(0).segments.empty());
  EXPECT_EQ(tileset.tile(1).name, "b");
  EXPECT_EQ(tileset.tile(1).delay, 3);
}

TEST(TilesetFile, RejectsBadHeadersWithTheirMessages) {
  struct Case {
    Bytes header;
    const char* message;
  } cases[] = {
      {TilesetHeader(1, 8, 8, 1, ".rtx"), "Invalid signature in tileset header...\n"},
      {TilesetHeader(1, 8, 8, 1, ".rts", 2), "Invalid version in tileset header... [2]\n"},
      // The depth is checked before the tile count.
      {TilesetHeader(0, 8, 8, 1, ".rts", 1, 24), "Invalid tile_bpp in tileset header... [24]\n"},
      {TilesetHeader(0, 8, 8), "Invalid number of tiles tileset header... [0]\n"},
      {TilesetHeader(1, 0, 8), "Invalid tile size in tileset header... [0 x 8]\n"},
      {TilesetHeader(1, 8, 4097), "Invalid tile size in tileset header... [8 x 4097]\n"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    Tileset tileset;
    // Valid pixels follow each header, so a refusal cannot come from a file that merely ends too
    // soon. The header is copied because append changes the object it is called on.
    const std::string path = dir.write("bad.rts", Bytes(c.header).append(TilePixels(1, 8, 8)));
    test::CaptureOutput();
    EXPECT_FALSE(ReadTileset(path, tileset));
    EXPECT_EQ(test::CapturedOutput(), c.message);
  }
}

TEST(TilesetFile, TruncatedFilesFailSilently) {
  ScratchDir dir;
  // The pixels take 3 * 1024 bytes after the header. The last two cuts therefore fall 10 bytes
  // into the first block, and 2 bytes into the name "water", which starts at offset 32 of that
  // block.
  const Bytes file = TilesetFile(kThreeTiles, 16, 16);
  // Inside the header, the pixels, a block and a name.
  for (size_t keep : {100, 256 + 1000, 256 + 3 * 1024 + 10, 256 + 3 * 1024 + 34}) {
    Tileset tileset;
    const std::string path = dir.write("cut.rts", file, keep);
    test::CaptureOutput();
    EXPECT_FALSE(ReadTileset(path, tileset)) << keep;
    EXPECT_EQ(test::CapturedOutput(), "") << keep;
  }
}

TEST(TilesetFile, AppendedTilesAreOpaqueBlack) {
  Tileset tileset;
  tileset.create(8, 6, 10);
  // A value set before the append must still be there afterwards; the new tiles get the indices 10
  // to 12.
  tileset.tile(9).delay = 5;
  tileset.appendTiles(3);
  ASSERT_EQ(tileset.numTiles(), 13);
  EXPECT_EQ(tileset.tile(9).delay, 5);
  const Tile& added = tileset.tile(12);
  EXPECT_EQ(added.image.width(), 8);
  EXPECT_EQ(added.image.height(), 6);
  EXPECT_EQ(added.image.getPixel(7, 5), kOpaqueBlack);
  EXPECT_EQ(added.delay, 0);
  EXPECT_FALSE(added.animated);
}

}  // namespace
}  // namespace kestal
