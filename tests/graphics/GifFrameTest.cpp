// GIFs whose first frame the decoder would mishandle are refused before it
// runs: a frame reaching outside the logical screen, a side of 0, an LZW
// code size outside 2..11, the end code where a pixel must stand, a code
// naming a string not yet in the table. Each load runs in a child process,
// since the decoder corrupts its memory on some of these.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/graphics/ChildLoad.h"
#include "tests/lib/Bytes.h"
#include "tests/lib/ScratchDir.h"

namespace kestal {
namespace {

using Codes = std::vector<std::pair<int, int>>;  // (code, its width in bits)

struct Frame {
  int screen_w = 2, screen_h = 2;
  int left = 0, top = 0, w = 2, h = 2;
  int code_size = 2;
  // clear, four pixels (red, blue, blue, red), end; the width grows to 4
  // bits once code 7 is in the table.
  Codes codes = {{4, 3}, {0, 3}, {1, 3}, {1, 3}, {0, 4}, {5, 4}};
};

// The codes packed least significant bit first into sub-blocks.
std::vector<uint8_t> Data(const Codes& codes) {
  std::vector<uint8_t> bytes;
  uint32_t bits = 0;
  int held = 0;
  for (const auto& [code, width] : codes) {
    bits |= uint32_t(code) << held;
    for (held += width; held >= 8; held -= 8, bits >>= 8) bytes.push_back(uint8_t(bits));
  }
  if (held > 0) bytes.push_back(uint8_t(bits));
  test::Bytes blocks;
  blocks.u8(unsigned(bytes.size())).append(bytes).u8(0);
  return blocks;
}

std::vector<uint8_t> Gif(const Frame& f) {
  test::Bytes b;
  b.text("GIF89a").u16(unsigned(f.screen_w)).u16(unsigned(f.screen_h)).u8(0x80).u8(0).u8(0);
  b.u8(255).u8(0).u8(0).u8(0).u8(0).u8(255);  // two colours: red, blue
  b.u8(0x2C).u16(unsigned(f.left)).u16(unsigned(f.top)).u16(unsigned(f.w)).u16(unsigned(f.h));
  b.u8(0).u8(unsigned(f.code_size)).append(Data(f.codes)).u8(0x3B);
  return b;
}

TEST(GifFrame, WhatTheDecoderWouldMishandleIsRefused) {
  test::ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  auto with = [](auto change) {
    Frame f;
    change(f);
    return f;
  };
  const struct {
    const char* what;
    Frame frame;
    test::Outcome outcome;
  } cases[] = {
      {"a frame on the screen", Frame{}, test::Outcome::kLoaded},
      {"codes after the last pixel", with([](Frame& f) {
         f.codes.insert(f.codes.end() - 1, {15, 4});
       }),
       test::Outcome::kLoaded},
      {"a frame past the screen's right edge", with([](Frame& f) { f.left = 1; }),
       test::Outcome::kRefused},
      {"a frame far below the screen", with([](Frame& f) { f.top = 64000; }),
       test::Outcome::kRefused},
      {"a frame of width 0", with([](Frame& f) { f.w = 0, f.screen_w = 0; }),
       test::Outcome::kRefused},
      {"an LZW code size of 1", with([](Frame& f) { f.code_size = 1; }), test::Outcome::kRefused},
      {"an LZW code size of 12", with([](Frame& f) { f.code_size = 12; }), test::Outcome::kRefused},
      {"the end code where a pixel must stand", with([](Frame& f) {
         f.codes = {{4, 3}, {5, 3}, {0, 3}, {5, 3}};
       }),
       test::Outcome::kRefused},
      {"a code naming a string not yet made", with([](Frame& f) {
         f.codes = {{4, 3}, {0, 3}, {7, 3}, {5, 3}};
       }),
       test::Outcome::kRefused},
  };
  for (const auto& c : cases) {
    const test::Outcome outcome = test::LoadInChild(dir.write("frame.gif", Gif(c.frame)));
    EXPECT_EQ(outcome, c.outcome) << c.what << ": " << test::Describe(outcome);
  }
}

}  // namespace
}  // namespace kestal
