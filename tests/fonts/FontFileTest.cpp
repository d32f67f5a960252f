/*
 * Font files are assembled byte by byte, written to a scratch directory, read with ReadFontFile
 * and checked as a FontModel, as the bytes WriteFontFile produces, or as a failure with its exact
 * printed text. Good files cover both versions and the largest size; bad ones are cut short or
 * carry one wrong value.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "FileBytes.h"
#include "files/DefaultFileSystem.h"
#include "formats/FontFile.h"

namespace kestal {
namespace {

using namespace kestal::testing;

// Reads path and returns (result, everything printed).
std::pair<bool, std::string> ReadPrinting(const std::string& path, FontModel& font) {
  ::testing::internal::CaptureStdout();
  const bool ok = ReadFontFile(path, DiskFileSystem(), font);
  // Printed text may still sit in the stdio buffer, while the capture only sees what has reached
  // the descriptor.
  fflush(stdout);
  return {ok, ::testing::internal::GetCapturedStdout()};
}

TEST(FontFile, VersionOneIsReadAsWhiteWithAlphaAndSavedAsVersionTwo) {
  ScratchDir dir;
  Bytes file = FontHeader(1, 3);
  FontCharacter(file, 2, 1, {0x80, 0xff});
  FontCharacter(file, 0, 0, {});
  FontCharacter(file, 1, 2, {0x00, 0x10});
  FontModel font;
  ASSERT_TRUE(ReadFontFile(dir.write("v1.rfn", file), DiskFileSystem(), font));
  ASSERT_EQ(font.characters.size(), 3u);
  EXPECT_EQ(font.characters[0].pixels[0], (RGBA{255, 255, 255, 128}));
  EXPECT_EQ(font.characters[0].pixels[1], (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(font.characters[1].width, 0);
  EXPECT_EQ(font.characters[2].pixels[1], (RGBA{255, 255, 255, 0x10}));

  const std::string saved = dir.path("saved.rfn");
  ASSERT_TRUE(WriteFontFile(saved, DiskFileSystem(), font));
  const auto out = dir.read("saved.rfn");
  // The header takes 4 + 2 + 2 + 248 = 256 bytes and each record 2 + 2 + 28 = 32. The three
  // characters have 2, 0 and 2 pixels of four bytes each, which makes 368 in all.
  ASSERT_EQ(out.size(), 256u + 3 * 32 + (2 + 0 + 2) * 4);
  // The version is stored low byte first, so 2 is followed by 0.
  EXPECT_EQ(out[4], 2);  // version
  EXPECT_EQ(out[5], 0);

  FontModel again;
  ASSERT_TRUE(ReadFontFile(saved, DiskFileSystem(), again));
  EXPECT_EQ(again.characters, font.characters);
}

TEST(FontFile, VersionTwoSurvivesReadAndWriteByteForByte) {
  ScratchDir dir;
  Bytes file = FontHeader(2, 4);
  const int sizes[4][2] = {{3, 2}, {0, 0}, {1, 1}, {5, 4}};
  uint8_t next = 7;
  for (const auto& s : sizes) {
    Bytes pixels;
    // Starting from 7 the bytes run 234, 103 and so on, so swapped channels or shifted pixels show
    // up as a difference.
    for (int i = 0; i < s[0] * s[1] * 4; ++i) pixels.push_back(next = uint8_t(next * 31 + 17));
    FontCharacter(file, s[0], s[1], pixels);
  }
  FontModel font;
  ASSERT_TRUE(ReadFontFile(dir.write("v2.rfn", file), DiskFileSystem(), font));
  ASSERT_TRUE(WriteFontFile(dir.path("out.rfn"), DiskFileSystem(), font));
  EXPECT_EQ(dir.read("out.rfn"), file);
}

TEST(FontFile, LargestCharacterIsAccepted) {
  ScratchDir dir;
  Bytes file = FontHeader(1, 1);
  FontCharacter(file, 4096, 4096, Bytes(4096 * 4096, 0x40));
  FontModel font;
  ASSERT_TRUE(ReadFontFile(dir.write("big.rfn", file), DiskFileSystem(), font));
  EXPECT_EQ(font.characters[0].width, 4096);
  // The last pixel proves that all 4096 * 4096 = 16777216 bytes were read.
  EXPECT_EQ(font.characters[0].pixels.back(), (RGBA{255, 255, 255, 0x40}));
}

struct BadFont {
  const char* name;
  Bytes bytes;
  // The exact output; empty means the read must fail without printing.
  std::string printed;
};

// Writes one byte per pixel, which is the version 1 layout, so headers passed here use that
// version.
Bytes WithCharacters(Bytes header, std::initializer_list<std::pair<int, int>> sizes) {
  for (auto [w, h] : sizes) FontCharacter(header, w, h, Bytes(size_t(w) * h, 0xff));
  return header;
}

TEST(FontFile, BadFilesFailWithTheirMessages) {
  // Both truncated files begin with a complete 2x2 character, so the failure comes at the second
  // one: its pixels have 8 of 9 bytes, or its record 10 of 32.
  Bytes truncated_pixels = WithCharacters(FontHeader(1, 2), {{2, 2}, {3, 3}});
  truncated_pixels.resize(truncated_pixels.size() - 1);
  Bytes truncated_record = WithCharacters(FontHeader(1, 2), {{2, 2}});
  truncated_record.zeros(10);
  // Characters are numbered from 0, so five good ones put the wide one at 5. A zero width with a
  // height of 5 is refused, although 0x0 is accepted elsewhere.
  const BadFont cases[] = {
      {"short header", Bytes(100, 0), ""},
      {"signature", FontHeader(2, 1, ".rfx"), "Invalid signature in font header...\n"},
      {"version 3", FontHeader(3, 1), "Invalid version in font header... [3]\n"},
      {"version 0", FontHeader(0, 1), "Invalid version in font header... [0]\n"},
      {"no characters", FontHeader(2, 0), "Invalid number of characters in font header... [0]\n"},
      {"too wide",
       WithCharacters(FontHeader(1, 6), {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {4097, 1}}),
       "Character 5 is too big.... [4097 x 1]\n"},
      {"too high", WithCharacters(FontHeader(1, 1), {{2, 60000}}),
       "Character 0 is too big.... [2 x 60000]\n"},
      {"zero width, some height", WithCharacters(FontHeader(1, 1), {{0, 5}}), ""},
      {"missing characters", WithCharacters(FontHeader(1, 3), {{1, 1}}), ""},
      {"truncated record", truncated_record, ""},
      {"truncated pixels", truncated_pixels, ""},
  };
  ScratchDir dir;
  for (const BadFont& c : cases) {
    SCOPED_TRACE(c.name);
    FontModel font;
    auto [ok, printed] = ReadPrinting(dir.write("bad.rfn", c.bytes), font);
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed, c.printed);
  }
  FontModel font;
  const std::string missing = dir.path("missing.rfn");
  auto [ok, printed] = ReadPrinting(missing, font);
  EXPECT_FALSE(ok);
  EXPECT_EQ(printed, "Could not open font file: " + missing + "\n");
}

}  // namespace
}  // namespace kestal
