/*
 * Tests reading and writing of .rmp maps against files assembled from small byte builders. FullMap
 * joins the parts in file order: header, strings, layers, entities, zones and, when no external
 * name is given, the tileset. The same builders supply both the input and the expected bytes of a
 * saved file, so their field order and widths must match the format exactly. Further tests cover
 * refused headers, cut files, tilesets kept beside the map, and layers edited in memory.
 */
#include <gtest/gtest.h>

#include "files/DefaultFileSystem.h"
#include "formats/Map.h"
#include "tests/formats/Fixture.h"

namespace kestal {
namespace {

using test::Bytes;
using test::ScratchDir;

// In flags, 1 means hidden and 2 means parallax, so the default 0 is a visible layer without
// parallax.
struct LayerSpec {
  unsigned width, height, flags = 0;
  float px = 1, py = 1, sx = 0, sy = 0;
  uint8_t reflective = 0;
  std::string name = "";
  std::vector<int> segments = {};  // x1 y1 x2 y2 ...
};

// A fixed part of 30 bytes, the length-prefixed name, one 16-bit index per tile in row order, then
// the segments.
Bytes LayerBytes(const LayerSpec& l) {
  Bytes b;
  b.u16(l.width).u16(l.height).u16(l.flags).f32(l.px).f32(l.py).f32(l.sx).f32(l.sy);
  // Four values make one segment, so a list of eight is announced as 2.
  b.u32(unsigned(l.segments.size() / 4)).u8(l.reflective).zeros(3).str16(l.name);
  for (unsigned i = 0; i < l.width * l.height; ++i) b.u16(i * 7 % 5);  // tile i = i*7 mod 5
  // Negative coordinates are stored as two's complement: -5 is written as 0xFFFFFFFB.
  for (int v : l.segments) b.u32(uint32_t(v));
  return b;
}

// The counts are written as given and not checked against what the caller appends, so the two must
// be kept in step. Start position (40, 56), start layer 1, direction 4 and the repeating flag are
// the same for every map here.
Bytes MapHeader(unsigned layers, unsigned entities, unsigned strings, unsigned zones,
                const char* signature = ".rmp", unsigned version = 1) {
  Bytes b;
  b.text(signature).u16(version).u8(0).u8(layers).u8(0).u16(entities);
  b.u16(40).u16(56).u8(1).u8(4).u16(strings).u16(zones).u8(1);
  return b.padTo(256);
}

// Entity type 1. The scripts carry their own count, so a file may hold fewer of them than the
// model has slots for.
Bytes Person(unsigned layer, const std::vector<std::string>& scripts) {
  Bytes b;
  b.u16(100).u16(120).u16(layer).u16(1).zeros(8).str16("guard").str16("guard.rss");
  b.u16(unsigned(scripts.size()));
  for (auto& s : scripts) b.str16(s);
  return b.zeros(16);
}

// Entity type 2, with a single script and no count before it.
Bytes Trigger(unsigned layer, const std::string& script) {
  return Bytes().u16(16).u16(32).u16(layer).u16(2).zeros(8).str16(script);
}

// Corners are written in the order given, so a caller can pass them swapped. The 3 comes back as
// reactivate_steps.
Bytes Zone(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned layer,
           const std::string& script) {
  return Bytes().u16(x1).u16(y1).u16(x2).u16(y2).u16(layer).u16(3).zeros(4).str16(script);
}

// A one-tile 2x2 tileset.
Bytes SmallTileset() {
  // 256 header bytes, 16 bytes of pixels and a 32-byte tile record make 304 in all.
  Bytes b;
  b.text(".rts").u16(1).u16(1).u16(2).u16(2).u16(32).u8(0).u8(1).padTo(256);
  for (int i = 0; i < 4; ++i) b.u8(10).u8(20).u8(30).u8(255);
  return b.u8(0).u8(0).u16(0).u16(0).u8(0).u8(2).u16(0).u16(0).u8(0).zeros(19);
}

// In file order: tileset file (FullMap puts its own argument in this place), music, a script file
// name that is saved back empty, then the six map scripts.
const char* kStrings[9] = {"", "town.ogg", "old.js", "enter()", "leave()",
                           "north()", "east()", "south()", "west()"};

// Two layers, a person with three scripts on layer 7, a trigger, an entity of
// an unknown type, a zone with swapped corners on layer 7, embedded tileset.
Bytes FullMap(const std::string& tileset_file = "") {
  Bytes b = MapHeader(2, 3, 9, 1);
  b.str16(tileset_file);
  for (int i = 1; i < 9; ++i) b.str16(kStrings[i]);
  b.append(LayerBytes({3, 2, 0, 1, 1, 0, 0, 0, "ground", {0, 0, 48, 0, -5, 7, 9, -11}}));
  b.append(LayerBytes({2, 2, 3, 0.5f, 0.25f, 1.5f, -2, 1, "sky", {}}));
  b.append(Person(7, {"create()", "destroy()", "touch()"}));
  b.append(Bytes().u16(1).u16(1).u16(0).u16(9).zeros(8));  // unknown type: skipped
  b.append(Trigger(1, "trap()"));
  b.append(Zone(50, 60, 10, 20, 7, "zone()"));
  // A map either names a tileset file or embeds the tileset after the zones, not both.
  if (tileset_file.empty()) b.append(SmallTileset());
  return b;
}

TEST(MapFile, ReadsTheWholeModel) {
  ScratchDir dir;
  Map map;
  ASSERT_TRUE(map.read(dir.write("full.rmp", FullMap()), DiskFileSystem()));
  EXPECT_EQ(map.start_x, 40);
  EXPECT_EQ(map.start_y, 56);
  EXPECT_EQ(map.start_layer, 1);
  EXPECT_EQ(map.start_direction, 4);
  EXPECT_TRUE(map.repeating);
  EXPECT_EQ(map.music_file, "town.ogg");
  EXPECT_EQ(map.scripts[SCRIPT_ON_LEAVE_MAP_WEST], "west()");

  ASSERT_EQ(map.numLayers(), 2);
  const Layer& ground = map.layers[0];
  EXPECT_EQ(ground.name, "ground");
  // i * 7 % 5 for i = 0 to 5. Rows come first, so tile (2, 0) is index 2, which holds 4.
  EXPECT_EQ(ground.tiles(), (std::vector<int>{0, 2, 4, 1, 3, 0}));
  EXPECT_EQ(ground.tile(2, 0), 4);
  EXPECT_EQ(ground.segments, (std::vector<Segment>{{0, 0, 48, 0}, {-5, 7, 9, -11}}));
  EXPECT_TRUE(ground.visible);
  const Layer& sky = map.layers[1];
  EXPECT_FALSE(sky.visible);  // flags 3: hidden, with parallax
  EXPECT_TRUE(sky.parallax);
  EXPECT_TRUE(sky.reflective);
  EXPECT_EQ(sky.parallax_y, 0.25f);
  EXPECT_EQ(sky.scrolling_y, -2.0f);

  ASSERT_EQ(map.entities.size(), 2u);  // the unknown type is dropped
  const MapEntity& guard = map.entities[0];
  EXPECT_EQ(guard.kind, MapEntity::kPerson);
  EXPECT_EQ(guard.layer, 0);  // layer 7 of 2
  EXPECT_EQ(guard.x, 100);
  EXPECT_EQ(guard.y, 120);
  EXPECT_EQ(guard.spriteset, "guard.rss");
  EXPECT_EQ(guard.scripts[SCRIPT_ON_ACTIVATE_TOUCH], "touch()");
  // The file gave this person three scripts; the slots after them stay empty and the read still
  // succeeds.
  EXPECT_EQ(guard.scripts[SCRIPT_ON_ACTIVATE_TALK], "");
  EXPECT_EQ(guard.scripts[SCRIPT_COMMAND_GENERATOR], "");
  EXPECT_EQ(map.entities[1].kind, MapEntity::kTrigger);
  EXPECT_EQ(map.entities[1].layer, 1);
  EXPECT_EQ(map.entities[1].trigger_script, "trap()");

  ASSERT_EQ(map.zones.size(), 1u);
  const MapZone& zone = map.zones[0];
  // The corners (50, 60) and (10, 20) are sorted on each axis, and layer 7, out of range for two
  // layers, becomes 0.
  EXPECT_EQ((std::vector<int>{zone.x1, zone.y1, zone.x2, zone.y2, zone.layer}),
            (std::vector<int>{10, 20, 50, 60, 0}));
  EXPECT_EQ(zone.reactivate_steps, 3);
  ASSERT_EQ(map.tileset.numTiles(), 1);
  EXPECT_EQ(map.tileset.tile(0).image.getPixel(1, 1), (RGBA{10, 20, 30, 255}));
}

TEST(MapFile, SaveClearsStartLayerParallaxAndRoundTrips) {
  ScratchDir dir;
  Map map;
  ASSERT_TRUE(map.read(dir.write("full.rmp", FullMap()), DiskFileSystem()));
  ASSERT_TRUE(map.write(dir.path("a.rmp"), DiskFileSystem()));
  EXPECT_FALSE(map.layers[1].parallax);  // start layer 1, in the model too

  // The written file: five person scripts, no unknown entity, sorted zone
  // corners, an empty script file name, and the start layer without parallax.
  Bytes expected = MapHeader(2, 2, 9, 1);
  expected.str16("").str16("town.ogg").str16("");
  for (int i = 3; i < 9; ++i) expected.str16(kStrings[i]);
  expected.append(LayerBytes({3, 2, 0, 1, 1, 0, 0, 0, "ground", {0, 0, 48, 0, -5, 7, 9, -11}}));
  // Flags drop from 3 to 1: the parallax bit goes and the hidden bit stays. The parallax factors
  // and scrolling speeds are still written unchanged.
  expected.append(LayerBytes({2, 2, 1, 0.5f, 0.25f, 1.5f, -2, 1, "sky", {}}));
  // Layer 7 became 0 on loading and is saved that way. The two missing scripts are written as
  // empty strings, making the count five.
  Bytes person = Person(0, {"create()", "destroy()", "touch()", "", ""});
  expected.append(person).append(Trigger(1, "trap()")).append(Zone(10, 20, 50, 60, 0, "zone()"));
  expected.append(SmallTileset());
  EXPECT_EQ(dir.read("a.rmp"), expected);

  Map again;
  ASSERT_TRUE(again.read(dir.path("a.rmp"), DiskFileSystem()));
  EXPECT_TRUE(again == map);
  // Whatever loading and saving normalise is settled after one pass, so a second save gives the
  // same bytes.
  ASSERT_TRUE(again.write(dir.path("b.rmp"), DiskFileSystem()));
  EXPECT_EQ(dir.read("a.rmp"), dir.read("b.rmp"));
}

// The flag is cleared before the file is opened, so a failed save still changes the map in memory.
TEST(MapFile, SaveClearsParallaxEvenWhenTheFileDoesNotOpen) {
  Map map;
  map.layers.resize(2);
  map.layers[1].parallax = true;
  map.start_layer = 1;
  EXPECT_FALSE(map.write("/nonexistent/dir/x.rmp", DiskFileSystem()));
  EXPECT_FALSE(map.layers[1].parallax);
}

// Three strings hold no map scripts, five add the enter and leave scripts, and nine add the four
// directions. Scripts not in the file are expected empty.
TEST(MapFile, ThreeFiveOrNineStrings) {
  struct Case {
    unsigned strings;
    std::vector<std::string> scripts;  // the six map scripts expected
  } cases[] = {
      {3, {"", "", "", "", "", ""}},
      {5, {"enter()", "leave()", "", "", "", ""}},
      {9, {"enter()", "leave()", "north()", "east()", "south()", "west()"}},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    Bytes b = MapHeader(1, 0, c.strings, 0);
    for (unsigned i = 0; i < c.strings; ++i) b.str16(kStrings[i]);
    b.append(LayerBytes({1, 1})).append(SmallTileset());
    Map map;
    ASSERT_TRUE(map.read(dir.write("s.rmp", b), DiskFileSystem())) << c.strings;
    for (int i = 0; i < kNumMapScripts; ++i) EXPECT_EQ(map.scripts[i], c.scripts[i]) << c.strings;
    EXPECT_EQ(map.music_file, "town.ogg");
  }
}

// The files are bare headers, so the message shows which header check stopped the read. A string
// count of 4 is refused although it lies between the accepted 3 and 5.
TEST(MapFile, RejectsBadHeadersWithTheirMessages) {
  struct Case {
    Bytes file;
    const char* message;
  } cases[] = {
      {MapHeader(1, 0, 9, 0, "RMP."), "Invalid signature in map header...\n"},
      {MapHeader(1, 0, 9, 0, ".rmp", 2), "Invalid version in map header... [2]\n"},
      {MapHeader(1, 0, 4, 0), "Invalid num_strings in map header... [4]\n"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    Map map;
    const std::string path = dir.write("bad.rmp", c.file);
    test::CaptureOutput();
    EXPECT_FALSE(map.read(path, DiskFileSystem()));
    EXPECT_EQ(test::CapturedOutput(), c.message);
  }
  Map map;
  test::CaptureOutput();
  EXPECT_FALSE(map.read(dir.path("missing.rmp"), DiskFileSystem()));
  EXPECT_EQ(test::CapturedOutput(), "Could not open map file: " + dir.path("missing.rmp") + "\n");
}

TEST(MapFile, TruncatedOrOversizedPartsFailSilently) {
  ScratchDir dir;
  const Bytes full = FullMap();
  std::vector<std::string> files;
  // Cut inside the header, the strings, a layer header, the tiles, a person,
  // a trigger, a zone and the embedded tileset.
  const size_t layer0 = 256 + 72;
  // The offsets are worked out backwards from the end of the file, so they follow any change in
  // the builders' sizes.
  const size_t tileset = full.size() - SmallTileset().size();
  const size_t zone = tileset - Zone(10, 20, 50, 60, 7, "zone()").size();
  const size_t trigger = zone - Trigger(1, "trap()").size();
  // The entity of unknown type between the person and the trigger takes 16 bytes: four 16-bit
  // values and 8 zeros.
  const size_t person_end = trigger - 16;
  // The strings take 72 bytes: nine 2-byte lengths and 54 characters. Offset 262 falls inside
  // "town.ogg"; layer0 + 30 + 8 + 5 skips the fixed part and the name "ground", leaving 5 of 12
  // tile bytes. zone + 18 keeps the script's length but none of its text. The last cut loses only
  // trailing zeros of the tile record, and even that must fail.
  for (size_t keep : {size_t(200), size_t(262), layer0 + 10, layer0 + 30 + 8 + 5,
                      person_end - 20, trigger + 3, zone + 5, zone + 18, tileset + 100,
                      full.size() - 10})
    files.push_back(dir.write("cut" + std::to_string(keep) + ".rmp", full, keep));
  // These files are complete, with no tiles for width 0 and all 4097 for the other, so it is the
  // size itself that is refused.
  for (unsigned width : {0u, 4097u}) {
    Bytes b = MapHeader(1, 0, 3, 0).str16("").str16("").str16("");
    b.append(LayerBytes({width, 1})).append(SmallTileset());
    files.push_back(dir.write("w" + std::to_string(width) + ".rmp", b));
  }
  for (const std::string& path : files) {
    Map map;
    test::CaptureOutput();
    EXPECT_FALSE(map.read(path, DiskFileSystem())) << path;
    EXPECT_EQ(test::CapturedOutput(), "") << path;
  }
}

TEST(MapFile, ExternalTilesetNextToTheMap) {
  ScratchDir dir;
  ASSERT_EQ(std::system(("mkdir -p " + dir.path("maps")).c_str()), 0);
  const std::string path = dir.write("maps/town.rmp", FullMap("town.rts"));

  // A named tileset that does not exist is not an error: the map loads with no tiles.
  Map missing;
  ASSERT_TRUE(missing.read(path, DiskFileSystem()));
  EXPECT_EQ(missing.tileset.numTiles(), 0);
  EXPECT_EQ(missing.numLayers(), 2);

  // The name is looked up in the map's own directory, maps, and not in the scratch directory above
  // it.
  dir.write("maps/town.rts", SmallTileset());
  Map map;
  ASSERT_TRUE(map.read(path, DiskFileSystem()));
  EXPECT_EQ(map.tileset_file, "town.rts");
  EXPECT_EQ(map.tileset.numTiles(), 1);
  // Saved with the name, the map holds no tileset: it ends with the zone.
  ASSERT_TRUE(map.write(dir.path("maps/copy.rmp"), DiskFileSystem()));
  const std::vector<uint8_t> written = dir.read("maps/copy.rmp");
  const Bytes zone = Zone(10, 20, 50, 60, 0, "zone()");
  // Keeps written.end() - zone.size() below from pointing before the start of the data.
  ASSERT_GT(written.size(), zone.size());
  EXPECT_TRUE(std::equal(zone.begin(), zone.end(), written.end() - zone.size()));

  // Byte 4 is the low byte of the version, right after the signature. Unlike an absent tileset,
  // one that is there but invalid makes the whole map fail, with the tileset reader's message.
  Bytes broken = SmallTileset();
  broken[4] = 7;
  dir.write("maps/town.rts", broken);
  Map bad;
  test::CaptureOutput();
  EXPECT_FALSE(bad.read(path, DiskFileSystem()));
  EXPECT_EQ(test::CapturedOutput(), "Invalid version in tileset header... [7]\n");
}

TEST(MapFile, LayerResizeAndReplace) {
  Layer layer;
  ASSERT_TRUE(layer.resize(3, 2));
  layer.tiles() = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(layer.resize(2, 3));
  // Tiles keep their column and row, not their index: 3 and 6 are cut off with the third column,
  // and the new third row is filled with 0.
  EXPECT_EQ(layer.tiles(), (std::vector<int>{1, 2, 4, 5, 0, 0}));
  // Every tile equal to 0 changes, here just the new row.
  layer.replaceTiles(0, 9);
  EXPECT_EQ(layer.tiles(), (std::vector<int>{1, 2, 4, 5, 9, 9}));

  Map map;
  map.appendLayer(layer);
  // Changing the original after appending must not reach the map's layer, which still has 1 in
  // that place.
  layer.setTile(0, 0, 7);
  ASSERT_EQ(map.numLayers(), 1);
  EXPECT_EQ(map.layers[0].tile(0, 0), 1);  // a copy
  Layer fresh;
  EXPECT_TRUE(fresh.visible);
  EXPECT_FALSE(fresh.parallax);
  EXPECT_EQ(fresh.parallax_x, 1.0f);
}

}  // namespace
}  // namespace kestal
