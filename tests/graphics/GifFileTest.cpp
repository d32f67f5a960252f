// GIF files read by the engine's own reader. Files made by an encoder of the
// test's own decode as ImageMagick decodes them; placement, colour tables,
// transparency and the lenient cases are checked pixel by pixel; malformed
// data is refused, each load in a child process.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "files/DefaultFileSystem.h"
#include "graphics/ImageFile.h"
#include "tests/graphics/ChildLoad.h"
#include "tests/lib/Bytes.h"
#include "tests/lib/ScratchDir.h"

namespace kestal {
namespace {

using Codes = std::vector<std::pair<int, int>>;  // (code, its width in bits)

// Codes packed least significant bit first into sub-blocks of up to 255.
std::vector<uint8_t> Blocks(const Codes& codes) {
  std::vector<uint8_t> bytes;
  uint32_t bits = 0;
  int held = 0;
  for (const auto& [code, width] : codes) {
    // A new code goes in above the bits still held. At most 7 bits are left over and a code has at
    // most 12, so 32 bits are enough. The codes 4, 0 and 1 of 3 bits each give 4 + (1 << 6) = 0x44
    // as the first byte, with one bit left over.
    bits |= uint32_t(code) << held;
    for (held += width; held >= 8; held -= 8, bits >>= 8) bytes.push_back(uint8_t(bits));
  }
  // The last byte is filled up with zero bits.
  if (held > 0) bytes.push_back(uint8_t(bits));
  test::Bytes blocks;
  for (size_t at = 0; at < bytes.size(); at += 255) {
    // For 600 bytes the blocks hold 255, 255 and 90, each behind its length byte.
    const size_t n = std::min<size_t>(255, bytes.size() - at);
    blocks.u8(unsigned(n)).insert(blocks.end(), bytes.begin() + long(at),
                                  bytes.begin() + long(at + n));
  }
  // A block of length 0 ends the image data.
  blocks.u8(0);
  return blocks;
}

// LZW with one clear code at the start and none after, so a long image
// fills the string table, which then stays full.
Codes Encode(const std::vector<uint8_t>& indices, int code_size) {
  // Codes below clear stand for single indices, clear + 1 is the end code, and strings are
  // numbered from clear + 2. With code size 2 these are 4, 5 and 6, and the first codes are 3 bits
  // wide.
  const int clear = 1 << code_size;
  std::map<std::pair<int, int>, int> table;  // (string's code, index) -> code
  int next = clear + 2, width = code_size + 1;
  Codes codes = {{clear, width}};
  // There must be at least one index, and each has to be below clear.
  int current = indices[0];
  for (size_t i = 1; i < indices.size(); ++i) {
    const auto found = table.find({current, indices[i]});
    // As long as the table knows the longer string, nothing is written and the string keeps
    // growing.
    if (found != table.end()) {
      current = found->second;
      continue;
    }
    codes.push_back({current, width});
    // Codes have at most 12 bits, so 4095 is the last string. After that the table stays as it is
    // and the width remains 12.
    if (next < 4096) {
      table[{current, indices[i]}] = next++;
      // With code size 2 the first three strings get 6, 7 and 8. Then next is 9, above 1 << 3, and
      // the following code is written with 4 bits. Comparing with >= would widen one code too
      // early and shift all later bits.
      if (next > 1 << width && width < 12) ++width;  // the reader adds its entry a code later
    }
    current = indices[i];
  }
  // The loop writes a string only when the next index breaks it off, so the last one is still
  // waiting here.
  codes.push_back({current, width});
  codes.push_back({clear + 1, width});
  return codes;
}

// The defaults describe a complete 2 x 2 file with the pixels red, blue, blue, red. A test changes
// only the fields it is about, and Write does not check that they fit together, which is how
// malformed files are made.
struct Gif {
  int screen_w = 2, screen_h = 2;
  std::vector<uint8_t> global = {255, 0, 0, 0, 0, 255};  // red, blue
  int transparent = -1;  // the graphic control extension's index, if any
  bool plain_text = false;  // a plain text extension after it
  int left = 0, top = 0, w = 2, h = 2;
  std::vector<uint8_t> local;
  bool interlaced = false;
  int code_size = 2;
  // clear, red, blue, blue, red, end; the width grows to 4 bits once code 7
  // is in the table.
  Codes codes = {{4, 3}, {0, 3}, {1, 3}, {1, 3}, {0, 4}, {5, 4}};
  std::vector<uint8_t> between;  // bytes before the image descriptor
};

// The low three bits hold n for a table of 2 << n colours, which is 6 << n bytes. Six bytes give
// 0x80 and 24 bytes give 0x82, while an empty table gives 0, with the table bit off.
uint8_t TableFlags(const std::vector<uint8_t>& colours) {
  int bits = 0;
  while ((6 << bits) < int(colours.size())) ++bits;
  return colours.empty() ? 0 : uint8_t(0x80 | bits);
}

// The order matters: the graphic control extension applies to the next thing drawn, so a plain
// text extension written between it and the image uses it up.
std::vector<uint8_t> Write(const Gif& g) {
  test::Bytes b;
  b.text("GIF89a").u16(unsigned(g.screen_w)).u16(unsigned(g.screen_h));
  b.u8(TableFlags(g.global)).u8(0).u8(0).append(g.global);
  if (g.transparent >= 0) b.u8(0x21).u8(0xF9).u8(4).u8(1).u16(0).u8(unsigned(g.transparent)).u8(0);
  if (g.plain_text) b.u8(0x21).u8(0x01).u8(12).zeros(12).u8(1).u8('x').u8(0);
  b.append(g.between);
  b.u8(0x2C).u16(unsigned(g.left)).u16(unsigned(g.top)).u16(unsigned(g.w)).u16(unsigned(g.h));
  // 0x40 marks the rows as interlaced. The flag alone is set; the indices are written in the order
  // the caller encoded them.
  b.u8(TableFlags(g.local) | (g.interlaced ? 0x40 : 0)).append(g.local);
  b.u8(unsigned(g.code_size)).append(Blocks(g.codes)).u8(0x3B);
  return b;
}

// Gives back what the command prints, or an empty string if it cannot be started. The exit status
// is dropped, so callers have to check the size of the result.
std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[65536];
  // Appending by count keeps zero bytes, which raw pixel data is full of.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Views the pixels as raw bytes, four to a pixel, in the layout of ImageMagick's rgba output. The
// function has the same name as the test::Bytes builder, so the builder is always written with its
// namespace in this file.
std::string Bytes(const Image32& image) {
  return std::string(reinterpret_cast<const char*>(image.pixels()),
                     size_t(image.width()) * image.height() * 4);
}

class GifFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
  test::ScratchDir dir_;
};

TEST_F(GifFileTest, LongImagesDecodeLikeImageMagick) {
  // A fixed seed makes the same pictures on every run of the program, so a failure can be
  // repeated.
  std::mt19937 random(7);
  const struct {
    const char* what;
    int code_size, w, h;
    bool interlaced;
  } cases[] = {
      {"four colours, the table full for most of the image", 2, 200, 120, false},
      {"256 colours", 8, 128, 96, false},
      {"interlaced, rows not a multiple of 8", 3, 37, 29, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Gif g;
    g.screen_w = g.w = c.w, g.screen_h = g.h = c.h;
    g.code_size = c.code_size, g.interlaced = c.interlaced;
    // Three bytes for each of the 1 << code_size colours, for example 768 for code size 8, so
    // every index has a colour.
    g.global.resize(size_t(3) << c.code_size);
    for (uint8_t& v : g.global) v = uint8_t(random());
    // Runs of a few indices, so strings of several lengths are made.
    std::vector<uint8_t> indices;
    while (indices.size() < size_t(c.w) * c.h)
      indices.insert(indices.end(), random() % 3 + 1, uint8_t(random() % (1u << c.code_size)));
    // The last run may go past the end of the picture, and this cuts off the excess.
    indices.resize(size_t(c.w) * c.h);
    g.codes = Encode(indices, c.code_size);
    const std::string path = dir_.write("long.gif", Write(g));
    const std::string expected = Capture("convert '" + path + "' -depth 8 rgba:- 2>/dev/null");
    // If convert is absent or fails, the string has the wrong size and the test stops here, not at
    // a misleading difference in pixels.
    ASSERT_EQ(expected.size(), size_t(c.w) * c.h * 4);
    Image32 image;
    ASSERT_TRUE(LoadImageFile(image, path, DiskFileSystem()));
    ASSERT_EQ(image.width(), c.w);
    ASSERT_EQ(image.height(), c.h);
    // A plain truth check keeps a failure from printing both pictures, which are up to 96000 bytes
    // long.
    EXPECT_TRUE(Bytes(image) == expected);
  }
}

constexpr RGBA kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};
constexpr RGBA kClear = kTransparentBlack, kBlack = kOpaqueBlack;

// Applies a change to a fresh default Gif, so a case can be written as one expression inside the
// table.
template <typename Change>
Gif With(Change change) {
  Gif g;
  change(g);
  return g;
}

// Most cases alter one thing in the default file. Where a case gives its own codes, they must
// still add up to four pixels: in the case of the string named as it is made, code 1 is blue, code
// 6 is blue twice and code 0 is red.
TEST_F(GifFileTest, PlacementColoursAndTransparency) {
  const struct {
    const char* what;
    Gif gif;
    int w, h;
    std::vector<RGBA> pixels;
  } cases[] = {
      {"an image filling the screen", Gif{}, 2, 2, {kRed, kBlue, kBlue, kRed}},
      {"an image inside a larger screen: the rest is transparent black",
       With([](Gif& g) { g.screen_w = 3, g.screen_h = 3, g.left = 1, g.top = 1; }), 3, 3,
       {kClear, kClear, kClear, kClear, kRed, kBlue, kClear, kBlue, kRed}},
      {"an image reaching past a smaller screen grows the picture",
       With([](Gif& g) { g.screen_w = 0, g.screen_h = 1, g.left = 1; }), 3, 2,
       {kClear, kRed, kBlue, kClear, kBlue, kRed}},
      {"a local table replaces the global one",
       With([](Gif& g) { g.local = {0, 255, 0, 0, 0, 0}; }), 2, 2,
       {kGreen, kBlack, kBlack, kGreen}},
      {"the transparent index keeps its colour with alpha 0",
       With([](Gif& g) { g.transparent = 1; }), 2, 2,
       {kRed, RGBA{0, 0, 255, 0}, RGBA{0, 0, 255, 0}, kRed}},
      {"a plain text extension takes the transparency meant for it",
       With([](Gif& g) { g.transparent = 1, g.plain_text = true; }), 2, 2,
       {kRed, kBlue, kBlue, kRed}},
      {"indices past the table are opaque black", With([](Gif& g) {
         // The default table has two colours, so indices 2 and 3 lie past its end even though code
         // size 2 allows them.
         g.codes = {{4, 3}, {0, 3}, {2, 3}, {3, 3}, {1, 4}, {5, 4}};
       }),
       2, 2, {kRed, kBlack, kBlack, kBlue}},
      {"no colour table at all", With([](Gif& g) { g.global.clear(); }), 2, 2,
       {kBlack, kBlack, kBlack, kBlack}},
      {"a string named as it is made (the code after the table's last)",
       With([](Gif& g) { g.codes = {{4, 3}, {1, 3}, {6, 3}, {0, 3}, {5, 4}}; }), 2, 2,
       {kBlue, kBlue, kBlue, kRed}},
      {"codes after the last pixel and no end code are ignored",
       With([](Gif& g) { g.codes.back() = {15, 4}; }), 2, 2, {kRed, kBlue, kBlue, kRed}},
      {"bytes that start no block are skipped",
       With([](Gif& g) { g.between = {0x00, 0x7F, 0xFF}; }), 2, 2, {kRed, kBlue, kBlue, kRed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The image starts with another size and a blend mode of its own: loading has to replace the
    // size and pixels but leave the mode alone.
    Image32 image(1, 1);
    image.setBlendMode(BlendMode::REPLACE);
    ASSERT_TRUE(LoadImageFile(image, dir_.write("p.gif", Write(c.gif)), DiskFileSystem()));
    ASSERT_EQ(image.width(), c.w);
    ASSERT_EQ(image.height(), c.h);
    EXPECT_EQ(image.blendMode(), BlendMode::REPLACE);
    for (int i = 0; i < c.w * c.h; ++i)
      EXPECT_EQ(image.pixels()[i], c.pixels[size_t(i)]) << "pixel " << i;
  }
}

TEST_F(GifFileTest, MalformedFilesAreRefused) {
  // The frame of 5x2051 on a screen of 5x33004 that corrupted the heap of
  // the library decoder the engine used before.
  const std::vector<uint8_t> tall_frame = {
      0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x05, 0x00, 0xec, 0x80, 0x00, 0x00, 0x00, 0x21, 0xf9,
      0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x49, 0x6d, 0x61, 0x67, 0x65, 0x4d,
      0x61, 0x67, 0x69, 0x63, 0x6b, 0x0d, 0x67, 0x61, 0x6d, 0x6d, 0x61, 0x3d, 0x35, 0x2e, 0x34,
      0x35, 0x34, 0x35, 0x35, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x03, 0x08, 0x00,
      0x02, 0x42, 0x01, 0x00, 0x42, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x42,
      0x42, 0x42, 0x24, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42,
      0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x05, 0x42, 0x42, 0x42, 0x42, 0x42,
      0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x00,
      0x00, 0x10, 0x00, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x05, 0x84, 0xd9,
      0x99, 0xc1, 0x5c, 0x00, 0x3b};
  // This good file is the source of the cuts below. Its data is one sub-block of 3 bytes, so
  // dropping the last 4 bytes leaves a length of 3 with a single byte behind it. The image
  // descriptor covers bytes 19 to 28, so keeping 25 ends the file inside it.
  const std::vector<uint8_t> whole = Write(Gif{});
  // In the code cases the table's next string is 6. After code 0 the reader could accept 6 but not
  // 7, and straight after a clear even 6 is wrong, because there is no earlier string to build it
  // from.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a tall frame whose data ends early", tall_frame},
      {"the end code before the last pixel",
       Write(With([](Gif& g) { g.codes = {{4, 3}, {0, 3}, {1, 3}, {5, 3}}; }))},
      {"a code naming a string not yet made",
       Write(With([](Gif& g) { g.codes = {{4, 3}, {0, 3}, {7, 3}, {5, 3}}; }))},
      {"the first code after a clear naming the next string",
       Write(With([](Gif& g) { g.codes = {{4, 3}, {6, 3}, {5, 3}}; }))},
      {"an LZW code size of 1", Write(With([](Gif& g) { g.code_size = 1; }))},
      {"an LZW code size of 9", Write(With([](Gif& g) { g.code_size = 9; }))},
      {"a picture larger than an image may hold",
       Write(With([](Gif& g) { g.screen_w = g.screen_h = 65535; }))},
      {"a screen and image of width 0",
       Write(With([](Gif& g) { g.screen_w = g.w = 0; }))},
      {"the data cut inside its sub-block", {whole.begin(), whole.end() - 4}},
      {"the file cut inside the image descriptor", {whole.begin(), whole.begin() + 25}},
      {"the trailer before any image", test::Bytes{}.text("GIF89a").u16(2).u16(2).zeros(3).u8(0x3B)},
      {"another signature", test::Bytes{}.text("GIF88a").append({whole.begin() + 6, whole.end()})},
  };
  for (const auto& c : cases) {
    // Only a clean refusal passes. A load that hangs or crashes in the child comes back as its own
    // outcome, and the remaining cases still run.
    const test::Outcome outcome = test::LoadInChild(dir_.write("bad.gif", c.bytes));
    EXPECT_EQ(outcome, test::Outcome::kRefused) << c.what << ": " << test::Describe(outcome);
  }
}

}  // namespace
}  // namespace kestal
