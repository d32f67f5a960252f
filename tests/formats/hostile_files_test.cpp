// Files whose headers ask for absurd sizes or counts, and the small inputs
// the fuzz targets found: each must be refused (or end) cleanly, without
// sizing anything for data the file does not hold.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "files/DefaultFileSystem.h"
#include "formats/Animation.h"
#include "formats/Map.h"
#include "formats/FontFile.h"
#include "formats/Spriteset.h"
#include "tests/formats/Fixture.h"

namespace kestal {
namespace {

using test::Bytes;
using test::ScratchDir;

Bytes TilesetHeader(unsigned count, unsigned w, unsigned h) {
  return Bytes().text(".rts").u16(1).u16(count).u16(w).u16(h).u16(32).u8(0).u8(1).padTo(256);
}

Bytes MapWithLayer(unsigned w, unsigned h) {
  Bytes b;
  b.text(".rmp").u16(1).u8(0).u8(1).u8(0).u16(0).u16(0).u16(0).u8(0).u8(0).u16(3).u16(0).padTo(256);
  b.str16("").str16("").str16("");
  b.u16(w).u16(h).u16(0).f32(1).f32(1).f32(0).f32(0).u32(0).u8(0).zeros(3).str16("layer");
  return b;
}

Bytes SpritesetHeader(unsigned version, unsigned images, unsigned w, unsigned h) {
  return Bytes().text(".rss").u16(version).u16(images).u16(w).u16(h).u16(1).padTo(128);
}

Bytes FontWithCharacter(unsigned version, unsigned w, unsigned h) {
  return Bytes().text(".rfn").u16(version).u16(65535).padTo(256).u16(w).u16(h).zeros(28);
}

TEST(HostileFiles, HeadersAskingForMoreThanTheFileHoldsAreRefused) {
  ScratchDir dir;
  const Bytes one_pixel_short = TilesetHeader(2, 1, 1).zeros(2 * 4 + 2 * 32 - 1);
  struct Case {
    const char* what;
    bool (*read)(const std::string& path);
    Bytes file;
  };
  const Case cases[] = {
      {"65535 tiles of 4096x4096", [](const std::string& p) {
         Tileset t;
         auto f = DiskFileSystem().Open(p, kFileRead);
         return t.read(*f);
       }, TilesetHeader(65535, 4096, 4096)},
      {"two 1x1 tiles one byte short", [](const std::string& p) {
         Tileset t;
         auto f = DiskFileSystem().Open(p, kFileRead);
         return t.read(*f);
       }, one_pixel_short},
      {"a 4096x4096 layer", [](const std::string& p) { return Map().read(p, DiskFileSystem()); },
       MapWithLayer(4096, 4096)},
      {"65535 frames of 4096x4096",
       [](const std::string& p) { return Spriteset().read(p, DiskFileSystem()); },
       SpritesetHeader(3, 65535, 4096, 4096)},
      {"64 old frames of 4096x4096",
       [](const std::string& p) { return Spriteset().read(p, DiskFileSystem()); },
       SpritesetHeader(1, 0, 4096, 4096)},
      {"a 4096x4096 character", [](const std::string& p) {
         FontModel font;
         return ReadFontFile(p, DiskFileSystem(), font);
       }, FontWithCharacter(2, 4096, 4096)},
      {"a 4096x4096 alpha character", [](const std::string& p) {
         FontModel font;
         return ReadFontFile(p, DiskFileSystem(), font);
       }, FontWithCharacter(1, 4096, 4096)},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.read(dir.write("file", c.file))) << c.what;
}

// Found by fuzzing: a frame announcing 65535 sub-chunks whose first has size
// 0 and is a palette of 65535 packets decoded that palette 65535 times, each
// pass running on through the zeros past the data: hours for one frame.
TEST(HostileFiles, FlicFrameOfRepeatedEmptyPalettesDecodesOnce) {
  ScratchDir dir;
  Bytes frame;
  frame.u32(16 + 8).u16(0xF1FA).u16(65535).zeros(8).u32(0).u16(4).u16(65535);
  Bytes flic;
  flic.u32(0).u16(0xAF12).u16(1).u16(2).u16(2).u16(8).padTo(128).append(frame);
  auto animation = OpenAnimation(dir.write("palettes.flc", flic), DiskFileSystem());
  ASSERT_NE(animation, nullptr);
  std::vector<RGBA> pixels(4, RGBA{1, 2, 3, 4});
  animation->ReadNextFrameRGBA(pixels.data());
  // Index 0 of a palette that is black wherever it was set.
  for (const RGBA& p : pixels) EXPECT_EQ(p, (RGBA{0, 0, 0, 255}));
}

// MNG chunks with their CRCs, so libmng reads them as a real stream.
void Chunk(Bytes& b, const char* type, const Bytes& body) {
  const uint32_t n = uint32_t(body.size());
  b.u8(n >> 24).u8(n >> 16).u8(n >> 8).u8(n);
  Bytes typed;
  typed.text(type).append(body);
  b.append(typed);
  const uint32_t crc = uint32_t(crc32(0, typed.data(), uInt(typed.size())));
  b.u8(crc >> 24).u8(crc >> 16).u8(crc >> 8).u8(crc);
}
Bytes Be32(uint32_t v) { return Bytes().u8(v >> 24).u8(v >> 16).u8(v >> 8).u8(v); }
Bytes MngHeader(uint32_t w, uint32_t h) {
  Bytes b;
  b.u8(0x8a).text("MNG\r\n").u8(0x1a).u8('\n');
  Chunk(b, "MHDR", Be32(w).append(Be32(h)).append(Be32(1)).zeros(16));
  return b;
}

TEST(HostileFiles, AnimationsOfAbsurdSizeDoNotOpen) {
  ScratchDir dir;
  Bytes flic;
  flic.u32(0).u16(0xAF12).u16(1).u16(65535).u16(65535).u16(8).padTo(128);
  EXPECT_EQ(OpenAnimation(dir.write("huge.flc", flic), DiskFileSystem()), nullptr);
  Bytes mng = MngHeader(65535, 65535);
  Chunk(mng, "MEND", {});
  EXPECT_EQ(OpenAnimation(dir.write("huge.mng", mng), DiskFileSystem()), nullptr);

  // The largest allowed side opens.
  flic[8] = 0x00, flic[9] = 0x10, flic[10] = 0x01, flic[11] = 0x00;
  auto wide = OpenAnimation(dir.write("wide.flc", flic), DiskFileSystem());
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->GetWidth(), 4096);
}

// Found by fuzzing: a stream that loops for ever (TERM: repeat 2^31 - 1
// times, no delay) with nothing to show made the first frame request spin
// inside libmng. Now the animation ends.
TEST(HostileFiles, EndlessMngLoopWithNothingToShowEnds) {
  ScratchDir dir;
  Bytes mng = MngHeader(2, 2);
  Chunk(mng, "TERM", Bytes().u8(3).u8(0).append(Be32(0)).append(Be32(0x7fffffff)));
  Chunk(mng, "MEND", {});
  auto animation = OpenAnimation(dir.write("loop.mng", mng), DiskFileSystem());
  ASSERT_NE(animation, nullptr);
  std::vector<RGBA> frame(4);
  for (int i = 0; i < 3 && !animation->IsEndOfAnimation(); ++i)
    animation->ReadNextFrameRGBA(frame.data());
  EXPECT_TRUE(animation->IsEndOfAnimation());
}

// Found by fuzzing: embedded images far larger than their small frame. One
// of 1190000000 x 169000000 pixels made libmng ask for exabytes (which the
// sanitizer build reports as an error); one of 50331648 x 2 made it take row
// buffers of 75 MB that its failure path never freed (a leak the sanitizer
// build reports at exit); one of 768 x 33554432, whose pixel count is 0 in
// 32 bits, made libmng read through a buffer it never made (a crash), and so
// did one of 3 x 0. All are refused, and nothing stays allocated.
TEST(HostileFiles, HugeImagesInsideASmallMngFail) {
  ScratchDir dir;
  const uint32_t sizes[][2] = {{0x470d0a1a, 0x0a1c3d00}, {0x03000000, 2}, {768, 0x2000000}, {3, 0}};
  for (const auto& size : sizes) {
    Bytes mng = MngHeader(3, 2);
    Chunk(mng, "TERM", Bytes().u8(3).u8(0).append(Be32(0)).append(Be32(0x7fffffff)));
    Chunk(mng, "IHDR", Be32(size[0]).append(Be32(size[1])).u8(1).u8(3).zeros(3));
    Chunk(mng, "PLTE", Bytes().u8(255).u8(0).u8(0));
    Chunk(mng, "IDAT", Bytes().u8(0x08).u8(0xd7).u8(0x63).u8(0x60).u8(0x60).u8(0x60).zeros(3)
                           .u8(0x04).u8(0x00).u8(0x01));
    Chunk(mng, "IEND", {});
    Chunk(mng, "MEND", {});
    auto animation = OpenAnimation(dir.write("inner.mng", mng), DiskFileSystem());
    if (!animation) continue;
    std::vector<RGBA> frame(6);
    for (int i = 0; i < 3 && !animation->IsEndOfAnimation(); ++i)
      animation->ReadNextFrameRGBA(frame.data());
  }
}

}  // namespace
}  // namespace kestal
