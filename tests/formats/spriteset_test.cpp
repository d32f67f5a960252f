/*
 * Builds spriteset files of versions 1, 2 and 3 byte by byte, reads them into the Spriteset model
 * and compares what the model saves with an expected version 3 file. Malformed files must fail
 * with an exact message or with none. The last part covers SpritesetCache and LoadedSpriteset,
 * which turn a model into driver images and count their users; those tests need the video driver
 * that their fixture loads once for the whole suite.
 */
#include <gtest/gtest.h>

#include <array>

#include "files/DefaultFileSystem.h"
#include "files/Directory.h"
#include "graphics/LoadedSpriteset.h"
#include "formats/Spriteset.h"
#include "platform/EngineConfig.h"
#include "platform/VideoDriver.h"
#include "tests/formats/Fixture.h"

namespace kestal {
namespace {

using test::Bytes;
using test::ScratchDir;

// The fields take 22 bytes after the text and its padding brings the header to 128, where the
// pixel data starts. The four base numbers are written in the order given, so a test can store
// corners that are swapped or outside the frame.
Bytes Header(unsigned version, unsigned images, unsigned w, unsigned h, unsigned directions,
             std::array<unsigned, 4> base = {0, 0, 0, 0}, const char* signature = ".rss") {
  Bytes b;
  b.text(signature).u16(version).u16(images).u16(w).u16(h).u16(directions);
  for (unsigned v : base) b.u16(v);
  return b.padTo(128);
}

// A w x h picture whose every pixel is (seed, x, y, 255).
Bytes Picture(unsigned seed, unsigned w, unsigned h) {
  Bytes b;
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) b.u8(seed).u8(x).u8(y).u8(255);
  return b;
}

struct DirectionSpec {
  std::string name;
  std::vector<std::pair<unsigned, unsigned>> frames;  // image, delay
};

// Lays out a version 3 file: header, then all pictures, then the directions. A direction is a
// frame count, 6 unused bytes, a name length and the name, followed by 8 bytes for each frame.
// Picture i is filled with seed i, so a pixel's red value tells which image it came from.
Bytes Version3(unsigned w, unsigned h, unsigned images, const std::vector<DirectionSpec>& dirs,
               std::array<unsigned, 4> base = {0, 0, 0, 0}) {
  Bytes b = Header(3, images, w, h, unsigned(dirs.size()), base);
  for (unsigned i = 0; i < images; ++i) b.append(Picture(i, w, h));
  for (const DirectionSpec& d : dirs) {
    // The stored length counts the closing zero, so "walk" is written with length 5.
    b.u16(unsigned(d.frames.size())).zeros(6).u16(unsigned(d.name.size() + 1)).text(d.name).u8(0);
    for (auto& f : d.frames) b.u16(f.first).u16(f.second).zeros(4);
  }
  return b;
}

const char* const kCompass[8] = {"north", "northeast", "east", "southeast",
                                 "south", "southwest", "west", "northwest"};

// One input file paired with the exact bytes expected after a read and a save.
struct VersionCase {
  const char* label;
  Bytes file;
  Bytes written;  // the version 3 file the model saves as
};

std::vector<VersionCase> VersionCases() {
  std::vector<VersionCase> cases;
  {  // version 1: 64 pictures, 8 compass directions of 8 frames
    // The header gives 0 images and 0 directions, yet 64 and 8 are expected: version 1 has a fixed
    // layout and these two fields do not matter.
    Bytes v1 = Header(1, 0, 3, 2, 0);
    std::vector<DirectionSpec> dirs;
    for (unsigned i = 0; i < 64; ++i) v1.append(Picture(i, 3, 2));
    for (unsigned d = 0; d < 8; ++d) {
      dirs.push_back({kCompass[d], {}});
      // Frames number the pictures straight through: direction 3, frame 5 shows picture 3 * 8 + 5
      // = 29. The file holds no delays, so the expected 8 is the reader's own value.
      for (unsigned k = 0; k < 8; ++k) dirs.back().frames.push_back({d * 8 + k, 8});
    }
    cases.push_back({"version 1", v1, Version3(3, 2, 64, dirs)});
  }
  {  // version 2: ten directions, repeated pictures stored once
    Bytes v2 = Header(2, 0, 2, 2, 10);
    std::vector<DirectionSpec> dirs;
    for (unsigned d = 0; d < 10; ++d) {
      // A version 2 direction starts with a 64-byte block that holds its frame count. Each frame
      // then has a 32-byte block of its own in front of its pixels.
      v2.u16(2).zeros(62);
      // The frame's own size of 99 x 99 is wrong on purpose: the pixels that follow are 2 x 2 as
      // in the file header, and the reader has to go by that.
      v2.u16(99).u16(99).u16(d + 1).zeros(26).append(Picture(d % 3, 2, 2));
      v2.u16(2).u16(2).u16(5).zeros(26).append(Picture(0, 2, 2));
      std::string name = d < 8 ? kCompass[d] : "extra " + std::to_string(d);
      // Pictures are numbered in the order they first appear. Seeds 0, 1 and 2 turn up in
      // directions 0, 1 and 2, so the index equals the seed, and twenty stored frames shrink to
      // three images.
      dirs.push_back({name, {{d % 3, d + 1}, {0, 5}}});
    }
    cases.push_back({"version 2", v2, Version3(2, 2, 3, dirs)});
  }
  {  // version 3: the name ends at its zero; indices are kept even past the images
    Bytes v3 = Header(3, 2, 2, 1, 2, {1, 0, 0, 0});
    v3.append(Picture(0, 2, 1)).append(Picture(1, 2, 1));
    // The length 6 covers "walk", its zero and a stray x. The name read is "walk", which is saved
    // again with length 5.
    v3.u16(1).zeros(6).u16(6).text("walk").u8(0).u8('x').u16(1).u16(3).zeros(4);
    // Here the length 3 covers the letters alone, with no zero inside it, and the name must still
    // come out as "run". Its second frame names image 7 of a file with two images.
    v3.u16(2).zeros(6).u16(3).text("run").u16(0).u16(0).zeros(4).u16(7).u16(2).zeros(4);
    // The base goes in as 1, 0, 0, 0 and is expected as 0, 0, 1, 0, because saving puts the
    // smaller x first.
    cases.push_back({"version 3", v3,
                     Version3(2, 1, 2, {{"walk", {{1, 3}}}, {"run", {{0, 0}, {7, 2}}}},
                              {0, 0, 1, 0})});
  }
  return cases;
}

TEST(SpritesetFile, EveryVersionReadsAndSavesAsVersion3) {
  ScratchDir dir;
  for (const VersionCase& c : VersionCases()) {
    Spriteset s;
    ASSERT_TRUE(s.read(dir.write("in.rss", c.file), DiskFileSystem())) << c.label;
    ASSERT_TRUE(s.write(dir.path("out.rss"), DiskFileSystem())) << c.label;
    // Comparing whole files also checks the padding and the unused bytes, which comparing models
    // would miss.
    EXPECT_EQ(dir.read("out.rss"), c.written) << c.label;
    Spriteset again;
    ASSERT_TRUE(again.read(dir.path("out.rss"), DiskFileSystem())) << c.label;
    ASSERT_TRUE(again.write(dir.path("out2.rss"), DiskFileSystem()));
    // Saving a file that is already version 3 must change nothing, so the second save has to match
    // the first byte for byte.
    EXPECT_EQ(dir.read("out2.rss"), dir.read("out.rss")) << c.label;
    ASSERT_EQ(again.numImages(), s.numImages());
    for (int i = 0; i < s.numImages(); ++i) EXPECT_TRUE(again.image(i).equals(s.image(i)));
  }
}

TEST(SpritesetFile, Version1AndVersion2Models) {
  ScratchDir dir;
  std::vector<VersionCase> cases = VersionCases();
  // That is 128 + 1536 = 1664 bytes, which guards the builder itself before its file is used to
  // judge the reader.
  EXPECT_EQ(cases[0].file.size(), 128u + 64 * 3 * 2 * 4);
  Spriteset v1;
  ASSERT_TRUE(v1.read(dir.write("v1.rss", cases[0].file), DiskFileSystem()));
  EXPECT_EQ(v1.numImages(), 64);
  ASSERT_EQ(v1.numDirections(), 8);
  EXPECT_EQ(v1.directionName(7), "northwest");
  EXPECT_EQ(v1.numFrames(3), 8);
  EXPECT_EQ(v1.frameIndex(3, 5), 29);
  EXPECT_EQ(v1.frameDelay(3, 5), 8);
  EXPECT_EQ(v1.image(29).getPixel(2, 1), (RGBA{29, 2, 1, 255}));

  Spriteset v2;
  ASSERT_TRUE(v2.read(dir.write("v2.rss", cases[1].file), DiskFileSystem()));
  EXPECT_EQ(v2.numImages(), 3);
  EXPECT_EQ(v2.directionName(9), "extra 9");
  // Direction 4 was built with seed 4 % 3 = 1 and delay 4 + 1 = 5.
  EXPECT_EQ(v2.frameIndex(4, 0), 1);
  EXPECT_EQ(v2.frameDelay(4, 0), 5);

  // Eight directions all showing one picture keep one image.
  Bytes same = Header(2, 0, 1, 1, 8);
  // The 32 zero bytes are a frame block with size and delay 0, which the reader accepts.
  for (int d = 0; d < 8; ++d) same.u16(1).zeros(62).zeros(32).append(Picture(4, 1, 1));
  Spriteset one;
  ASSERT_TRUE(one.read(dir.write("same.rss", same), DiskFileSystem()));
  EXPECT_EQ(one.numImages(), 1);
  for (int d = 0; d < 8; ++d) EXPECT_EQ(one.frameIndex(d, 0), 0);
}

TEST(SpritesetFile, BaseIsCutToTheFrameAndWrittenInOrder) {
  ScratchDir dir;
  Spriteset s;
  // In a 32 x 32 frame the largest coordinate is 31, so 40 and 60 are both cut to 31. Reading
  // leaves the corners in file order, with x1 = 31 greater than x2 = 2; only writing sorts them,
  // giving 2, 5, 31, 31.
  const Bytes file = Version3(32, 32, 1, {{"a", {{0, 1}}}}, {40, 5, 2, 60});
  ASSERT_TRUE(s.read(dir.write("b.rss", file), DiskFileSystem()));
  int x1, y1, x2, y2;
  s.getBase(x1, y1, x2, y2);
  EXPECT_EQ((std::array<int, 4>{x1, y1, x2, y2}), (std::array<int, 4>{31, 5, 2, 31}));
  ASSERT_TRUE(s.write(dir.path("c.rss"), DiskFileSystem()));
  EXPECT_EQ(dir.read("c.rss"), Version3(32, 32, 1, {{"a", {{0, 1}}}}, {2, 5, 31, 31}));
}

TEST(SpritesetFile, RejectsBadFilesWithTheirMessagesOrSilently) {
  // An empty message means the read must fail without printing anything.
  struct Case {
    const char* label;
    Bytes file;
    std::string message;
  } cases[] = {
      {"signature", Header(3, 0, 4, 4, 0, {}, ".rsS"), "Invalid signature in spriteset header...\n"},
      {"version 0", Header(0, 0, 4, 4, 0), "Invalid version in spriteset header... [0]\n"},
      {"version 4", Header(4, 0, 4, 4, 0), "Invalid version in spriteset header... [4]\n"},
      {"width 0", Header(3, 0, 0, 4, 0), "Invalid frame size in spriteset header... [0 x 4]\n"},
      {"height", Header(3, 0, 4, 4097, 0),
       "Invalid frame size in spriteset header... [4 x 4097]\n"},
      {"short header", Header(3, 0, 4, 4, 0).padTo(0), ""},
      {"short v1", Header(1, 0, 1, 1, 0).append(Picture(0, 1, 1)), ""},
      {"v2 no frames", Header(2, 0, 1, 1, 1).u16(0).zeros(62), ""},
      {"v3 no frames", Version3(1, 1, 1, {{"a", {}}}), ""},
      {"v3 name length 0", Header(3, 1, 1, 1, 1).append(Picture(0, 1, 1)).u16(1).zeros(6).u16(0),
       ""},
      {"short v3 image", Header(3, 2, 1, 1, 0).append(Picture(0, 1, 1)), ""},
  };
  // Case 5 is the short header. The builder pads to 128 bytes, so the cut has to be made here; the
  // index must follow if cases are added above it.
  cases[5].file.resize(100);
  ScratchDir dir;
  for (const Case& c : cases) {
    Spriteset s;
    const std::string path = dir.write("bad.rss", c.file);
    test::CaptureOutput();
    EXPECT_FALSE(s.read(path, DiskFileSystem())) << c.label;
    EXPECT_EQ(test::CapturedOutput(), c.message) << c.label;
  }
  // No directions at all is a complete version 3 file.
  Spriteset empty;
  EXPECT_TRUE(empty.read(dir.write("e.rss", Header(3, 1, 1, 1, 0).append(Picture(0, 1, 1))),
                         DiskFileSystem()));
  Spriteset missing;
  test::CaptureOutput();
  EXPECT_FALSE(missing.read(dir.path("none.rss"), DiskFileSystem()));
  EXPECT_EQ(test::CapturedOutput(), "Could not open spriteset file: " + dir.path("none.rss") + "\n");
}

TEST(SpritesetFile, CreateAndLookupsByName) {
  Spriteset s;
  EXPECT_FALSE(s.create(0, 4, 1, 1, 1));
  // The arguments are width, height, images, directions and frames per direction, as the checks
  // below bear out.
  ASSERT_TRUE(s.create(4, 3, 2, 3, 2));
  EXPECT_EQ(s.numImages(), 2);
  EXPECT_EQ(s.image(1).getPixel(3, 2), kOpaqueBlack);
  EXPECT_EQ(s.directionName(2), "unnamed");
  EXPECT_EQ(s.frameDelay(2, 1), 8);
  s.setDirectionName(1, "North");
  s.setFrameIndex(1, 1, 1);
  s.setFrameDelay(1, 1, 20);
  // Inserting at position 0 moves the later frames up by one, so the index 1 and delay 20 just set
  // on frame 1 are found at frame 2.
  s.insertFrame(1, 0);
  // Lookups by name ignore case: "North" answers to both "NORTH" and "north".
  EXPECT_EQ(s.numFrames("NORTH"), 3);
  EXPECT_EQ(s.frameIndex("north", 2), 1);
  EXPECT_EQ(s.frameDelay("north", 2), 20);
  EXPECT_EQ(s.directionIndex("north"), 1);
  EXPECT_EQ(s.directionIndex("west"), -1);
  // Direction 1 now has three frames and direction 0 still has two, so the 2 shows which one an
  // unknown name falls back to, although directionIndex gives -1 for it.
  EXPECT_EQ(s.numFrames("west"), 2);  // direction 0
  Spriteset none;
  ASSERT_TRUE(none.create(1, 1, 1, 1, 0));
  EXPECT_EQ(none.directionName(0), "");
}

// The cache and driver images run on the real software driver.
class SpritesetCacheTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(EnterDirectory(KESTAL_BASE_DIR));
    EngineConfig config;
    config.video_driver = "standard32.so";
    loaded_ = LoadVideoDriver(nullptr, config);
    // The directory is left before the result is asserted, so a failed load does not skip this
    // step.
    LeaveDirectory();
    ASSERT_TRUE(loaded_);
  }
  static void TearDownTestSuite() { UnloadVideoDriver(); }
  static inline bool loaded_ = false;
};

TEST_F(SpritesetCacheTest, SharesByExactNameAndReleasesAtZero) {
  ScratchDir dir;
  // The two names differ only in case and the files differ in content, so this needs a
  // case-sensitive file system.
  const std::string a = dir.write("a.rss", Version3(2, 2, 2, {{"x", {{0, 1}, {1, 1}}}}));
  dir.write("A.rss", Version3(2, 2, 1, {{"x", {{0, 1}}}}));
  SpritesetCache cache;
  LoadedSpriteset* first = cache.load(a, DiskFileSystem());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->fileName(), a);
  EXPECT_EQ(cache.load(a, DiskFileSystem()), first);
  EXPECT_EQ(cache.useCount(first), 2);
  // Two counts are at work: useCount grows with each load of the name, while the object's own
  // reference count stays at 1 until someone calls retain.
  EXPECT_EQ(first->references(), 1);  // the cache holds one reference per entry
  LoadedSpriteset* other = cache.load(dir.path("A.rss"), DiskFileSystem());
  EXPECT_NE(other, first);
  EXPECT_EQ(cache.size(), 2);

  // Without this extra reference the second release below would drop the last one, and the checks
  // on first after it would touch a freed object.
  first->retain();  // a user outside the cache
  cache.release(first);
  cache.release(first);
  EXPECT_EQ(cache.useCount(first), 0);
  EXPECT_EQ(cache.size(), 1);
  EXPECT_EQ(first->references(), 1);
  first->release();

  testing::internal::CaptureStdout();
  EXPECT_EQ(cache.load(dir.path("gone.rss"), DiskFileSystem()), nullptr);
  // The captured text is thrown away; it only keeps the expected message out of the test output.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(cache.size(), 1);
}

TEST_F(SpritesetCacheTest, DriverImagesAndFlippedCopies) {
  Spriteset model;
  ASSERT_TRUE(model.create(2, 3, 2, 1, 1));
  // The red value carries the row number, which makes a vertical flip visible.
  for (int y = 0; y < 3; ++y) model.image(1).setPixel(0, y, RGBA{uint8_t(y), 9, 9, 255});
  LoadedSpriteset* loaded = LoadedSpriteset::FromSpriteset(model);
  model.image(1).fill(kOpaqueWhite);  // a deep copy was taken
  ASSERT_NE(loaded->image(1), nullptr);
  EXPECT_EQ(loaded->fileName(), "");
  EXPECT_EQ(loaded->image(2), nullptr);
  EXPECT_EQ(loaded->image(-1), nullptr);
  for (int y = 0; y < 3; ++y) {
    // The picture is 2 pixels wide, so y * 2 is the first pixel of row y. In the flipped copy row
    // 0 holds red 2 and row 2 holds red 0.
    EXPECT_EQ(Video().LockImage(loaded->image(1))[y * 2].red, y);
    EXPECT_EQ(Video().LockImage(loaded->flippedImage(1))[y * 2].red, 2 - y);
  }
  loaded->release();
}

}  // namespace
}  // namespace kestal
