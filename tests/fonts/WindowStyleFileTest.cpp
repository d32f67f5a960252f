/*
 * Checks reading and writing of .rws window style files against file images built byte by byte.
 * StyleHeader makes the header and Pixels the piece data; a test joins them, writes the result
 * into its own ScratchDir and reads it back into a WindowStyleModel. Both version 1 and version 2
 * layouts are read, while saving gives version 2. Damaged piece data still loads, with defaults
 * for pieces not reached, but a bad header or a missing file makes the read fail.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "FileBytes.h"
#include "files/DefaultFileSystem.h"
#include "formats/WindowStyleFile.h"

namespace kestal {
namespace {

using namespace kestal::testing;

// A .rws header with mode 3, distinct corner colours and extensions 1..4.
Bytes StyleHeader(int version, int edge, const char* signature = ".rws") {
  // 4 signature bytes, 2 of version, edge width, mode, 16 colour bytes, 4 extensions and 36 zeros
  // add up to 64, the offset at which the first piece starts.
  Bytes b;
  b.text(signature).u16(unsigned(version)).u8(unsigned(edge)).u8(3);
  for (int i = 0; i < 16; ++i) b.u8(unsigned(10 * i + 1));
  for (int i = 1; i <= 4; ++i) b.u8(unsigned(i));
  return b.zeros(36);
}

// RGBA bytes for count pixels. Each byte follows from the one before, modulo 256: seed 0 gives 5,
// 70, 147. Seeding with the piece number gives each piece its own data, so mixed-up pieces would
// show.
Bytes Pixels(int count, uint8_t seed) {
  Bytes b;
  for (int i = 0; i < count * 4; ++i) b.u8(seed = uint8_t(seed * 13 + 5));
  return b;
}

TEST(WindowStyleFile, VersionOnePiecesAreEdgeWidthSquares) {
  ScratchDir dir;
  Bytes file = StyleHeader(1, 8);
  for (int p = 0; p < 9; ++p) {
    file.append(Pixels(64, uint8_t(p)));
  }
  ASSERT_EQ(file.size(), 64u + 9 * 256);
  WindowStyleModel style;
  ASSERT_TRUE(ReadWindowStyleFile(dir.write("v1.rws", file), DiskFileSystem(), style));
  EXPECT_EQ(style.background_mode, 3);
  // The fourth colour in the file: bytes i = 12 to 15 of the header's 10 * i + 1 sequence.
  EXPECT_EQ(style.corner_colors[kColorLowerRight], (RGBA{121, 131, 141, 151}));
  EXPECT_EQ(style.extensions, (std::array<uint8_t, 4>{1, 2, 3, 4}));
  for (const RgbaBitmap& piece : style.pieces) {
    EXPECT_EQ(piece.width, 8);
    EXPECT_EQ(piece.height, 8);
  }
  // The background is the ninth piece, so eight blocks of 256 bytes come before it.
  EXPECT_EQ(0, memcmp(style.pieces[kBackground].pixels.data(), &file[64 + 8 * 256], 256));

  // Saved as version 2 and read again: the same style.
  ASSERT_TRUE(WriteWindowStyleFile(dir.path("v2.rws"), DiskFileSystem(), style));
  const auto saved = dir.read("v2.rws");
  EXPECT_EQ(saved[4], 2);
  // Version 2 stores a 16-bit width and height before each piece, hence 4 extra bytes.
  EXPECT_EQ(saved.size(), 64u + 9 * (4 + 256));
  WindowStyleModel again;
  ASSERT_TRUE(ReadWindowStyleFile(dir.path("v2.rws"), DiskFileSystem(), again));
  EXPECT_TRUE(again == style);
}

TEST(WindowStyleFile, VersionTwoPiecesKeepTheirOwnSizes) {
  ScratchDir dir;
  Bytes file = StyleHeader(2, 0);
  // Sizes run from 1x9 to 9x1, so a swapped width and height would show. Piece 3, the right edge,
  // is 4x6.
  for (int p = 0; p < 9; ++p) {
    file.u16(unsigned(p + 1)).u16(unsigned(9 - p)).append(Pixels((p + 1) * (9 - p), uint8_t(p)));
  }
  WindowStyleModel style;
  ASSERT_TRUE(ReadWindowStyleFile(dir.write("in.rws", file), DiskFileSystem(), style));
  EXPECT_EQ(style.pieces[kRight].width, 4);
  EXPECT_EQ(style.pieces[kRight].height, 6);
  ASSERT_TRUE(WriteWindowStyleFile(dir.path("out.rws"), DiskFileSystem(), style));
  Bytes expected = file;
  expected[6] = 0;  // the edge width is a version 1 field
  EXPECT_EQ(dir.read("out.rws"), expected);
}

TEST(WindowStyleFile, TruncatedPiecesStillLoad) {
  ScratchDir dir;
  Bytes file = StyleHeader(2, 0);
  file.u16(2).u16(1).u8(200);  // one byte of the first piece's eight
  WindowStyleModel style;
  ASSERT_TRUE(ReadWindowStyleFile(dir.write("short.rws", file), DiskFileSystem(), style));
  EXPECT_EQ(style.pieces[kUpperLeft].width, 2);
  EXPECT_EQ(style.pieces[kUpperLeft].pixels[0].red, 200);
  EXPECT_EQ(style.pieces[kTop].width, 16);  // never reached: the default piece
  EXPECT_EQ(style.background_mode, 3);
}

TEST(WindowStyleFile, AbsurdPieceSizeStopsReadingWithoutFailing) {
  ScratchDir dir;
  Bytes file = StyleHeader(2, 0);
  // A whole 1x1 piece, then one claiming 65535x2 pixels with only 64 bytes behind it. Reading ends
  // there: the zeros are not parsed as further pieces, and the rest keep their 16-pixel defaults.
  file.u16(1).u16(1).zeros(4).u16(65535).u16(2).zeros(64);
  WindowStyleModel style;
  ASSERT_TRUE(ReadWindowStyleFile(dir.write("huge.rws", file), DiskFileSystem(), style));
  EXPECT_EQ(style.pieces[kUpperLeft].width, 1);
  EXPECT_EQ(style.pieces[kTop].width, 16);
  EXPECT_EQ(style.pieces[kBackground].width, 16);
}

TEST(WindowStyleFile, BadHeadersFailWithTheirMessages) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::string printed;
  };
  // A file shorter than the 64-byte header is refused without a message; the other two are full
  // headers.
  const Case cases[] = {
      {"short header", Bytes(40, 0), ""},
      {"signature", StyleHeader(2, 0, "rws."), "Invalid signature in windowstyle header...\n"},
      {"version 3", StyleHeader(3, 0), "Invalid version in windowstyle header... [3]\n"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowStyleModel style;
    ::testing::internal::CaptureStdout();
    const bool ok = ReadWindowStyleFile(dir.write("bad.rws", c.bytes), DiskFileSystem(), style);
    // Pushes text still buffered by stdio into the capture before it is read.
    fflush(stdout);
    EXPECT_FALSE(ok);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
  }
  WindowStyleModel style;
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(ReadWindowStyleFile(dir.path("none.rws"), DiskFileSystem(), style));
  fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Could not open windowstyle file: " + dir.path("none.rws") + "\n");
}

}  // namespace
}  // namespace kestal
