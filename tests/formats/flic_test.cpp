#include <gtest/gtest.h>

#include <array>

#include "files/DefaultFileSystem.h"
#include "files/Directory.h"
#include "formats/Animation.h"
#include "formats/FlicAnimation.h"
#include "tests/formats/Fixture.h"

namespace kestal {
namespace {

using test::Bytes;
using test::ScratchDir;

constexpr unsigned kW = 4, kH = 3;

Bytes Chunk(unsigned type, const Bytes& data) {
  return Bytes().u32(unsigned(6 + data.size())).u16(type).append(data);
}

Bytes Frame(const std::vector<Bytes>& chunks) {
  Bytes body;
  for (const Bytes& c : chunks) body.append(c);
  return Bytes().u32(unsigned(16 + body.size())).u16(0xF1FA).u16(unsigned(chunks.size()))
      .zeros(8).append(body);
}

// Header, then the frames; oframe1/oframe2 point at the first two frames
// unless fli is set (then both are 0, as in old FLI files).
Bytes Flic(const std::vector<Bytes>& frames, unsigned num_frames, bool fli = false,
           unsigned depth = 8, unsigned speed = 70) {
  Bytes b;
  b.u32(0).u16(fli ? 0xAF11 : 0xAF12).u16(num_frames).u16(kW).u16(kH).u16(depth).u16(0);
  b.u32(speed).padTo(80);
  const unsigned second = frames.empty() ? 0 : unsigned(128 + frames[0].size());
  b.u32(fli ? 0 : 128).u32(fli ? 0 : second).padTo(128);
  for (const Bytes& f : frames) b.append(f);
  return b;
}

// Palette entries 1..3 and 200: red, green, blue, grey (set in two packets).
Bytes Palette256() {
  return Chunk(4, Bytes().u16(2).u8(1).u8(3).u8(255).u8(0).u8(0).u8(0).u8(255).u8(0).u8(0)
                      .u8(0).u8(255).u8(196).u8(1).u8(9).u8(8).u8(7));
}

Bytes Copy(const std::array<uint8_t, kW * kH>& indices) {
  Bytes data;
  for (uint8_t i : indices) data.u8(i);
  return Chunk(16, data);
}

using Indices = std::array<uint8_t, kW * kH>;
const RGBA kPalette[4] = {{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
const RGBA kGrey{9, 8, 7, 255};

std::vector<RGBA> Expected(const Indices& indices) {
  std::vector<RGBA> out;
  for (uint8_t i : indices) out.push_back(i == 200 ? kGrey : kPalette[i]);
  return out;
}

std::unique_ptr<IAnimation> Open(const ScratchDir& dir, const std::string& name, const Bytes& b) {
  return OpenAnimation(dir.write(name, b), DiskFileSystem());
}

std::vector<RGBA> NextFrame(IAnimation& a) {
  std::vector<RGBA> pixels(size_t(a.GetWidth()) * a.GetHeight());
  a.ReadNextFrameRGBA(pixels.data());
  return pixels;
}

const Indices kBase = {1, 2, 3, 0, 3, 2, 1, 0, 200, 1, 1, 2};

TEST(FlicDecoding, EachChunkTypeDecodesToItsPixels) {
  struct Case {
    const char* label;
    Bytes chunk;  // applied in a second frame on top of kBase
    Indices expected;
  } cases[] = {
      {"black", Chunk(13, Bytes()), {}},
      {"copy", Copy({3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}), {3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}},
      // Per line: ignored packet count, then runs: +n repeats one byte, -n copies n.
      {"byte run",
       Chunk(15, Bytes().u8(9).u8(4).u8(2)
                     .u8(1).u8(0xFE).u8(3).u8(2).u8(0).u8(0xFE).u8(2).u8(1)
                     .u8(0).u8(3).u8(200).u8(1).u8(3)),
       {2, 2, 2, 2, 3, 2, 2, 1, 200, 200, 200, 3}},
      // Line 1 only: skip 1, copy 2 bytes; skip 0, repeat index 3 once.
      {"byte delta",
       Chunk(12, Bytes().u16(1).u16(1).u8(2).u8(1).u8(2).u8(200).u8(200).u8(0).u8(0xFF).u8(3)),
       {1, 2, 3, 0, 3, 200, 200, 3, 200, 1, 1, 2}},
      // Two lines: skip one line, then line 1 copies a pair at column 0 and
      // repeats the pair (3, 3) once at column 2; line 2 sets its last pixel
      // then has no packets.
      {"word delta",
       Chunk(7, Bytes().u16(2).u16(0xFFFF).u16(2).u8(0).u8(1).u8(0).u8(0).u8(0).u8(0xFF)
                    .u8(3).u8(3).u16(0x8000 | 200).u16(0)),
       {1, 2, 3, 0, 0, 0, 3, 3, 200, 1, 1, 200}},
      {"unknown chunk skipped", Chunk(18, Bytes().u32(0xFFFFFFFF).u32(0x10101010)), kBase},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    const Bytes file =
        Flic({Frame({Palette256(), Copy(kBase)}), Frame({c.chunk}), Frame({})}, 2);
    auto flic = Open(dir, "c.flc", file);
    ASSERT_NE(flic, nullptr) << c.label;
    EXPECT_EQ(NextFrame(*flic), Expected(kBase)) << c.label;
    EXPECT_EQ(NextFrame(*flic), Expected(c.expected)) << c.label;
  }
}

TEST(FlicDecoding, PalettePacketsAndSixtyFourLevels) {
  ScratchDir dir;
  // 64 levels: 63 becomes 252; a count of 0 sets all 256 entries.
  Bytes all = Bytes().u16(1).u8(0).u8(0);
  for (int i = 0; i < 256; ++i) all.u8(i & 63).u8(63).u8(1);
  auto flic = Open(dir, "p.fli", Flic({Frame({Chunk(11, all), Copy({0, 1, 63, 255})})}, 1));
  ASSERT_NE(flic, nullptr);
  const std::vector<RGBA> pixels = NextFrame(*flic);
  EXPECT_EQ(pixels[0], (RGBA{0, 252, 4, 255}));
  EXPECT_EQ(pixels[1], (RGBA{4, 252, 4, 255}));
  EXPECT_EQ(pixels[2], (RGBA{252, 252, 4, 255}));
  EXPECT_EQ(pixels[3], (RGBA{252, 252, 4, 255}));
  EXPECT_EQ(pixels[4], (RGBA{0, 252, 4, 255}));  // index 0 beyond the copied bytes
}

// Frame k paints every pixel with index k; the ring frame paints index 1.
Bytes Looping(bool fli) {
  Bytes palette = Chunk(4, Bytes().u16(1).u8(1).u8(3).u8(10).u8(0).u8(0).u8(20).u8(0).u8(0)
                               .u8(30).u8(0).u8(0));
  auto fill = [](uint8_t k) {
    Indices i;
    i.fill(k);
    return Copy(i);
  };
  return Flic({Frame({palette, fill(1)}), Frame({fill(2)}), Frame({fill(3)}), Frame({fill(1)})},
              3, fli);
}

TEST(FlicDecoding, LoopsThroughTheRingFrame) {
  ScratchDir dir;
  auto flic = Open(dir, "loop.flic", Looping(false));
  ASSERT_NE(flic, nullptr);
  auto* state = static_cast<FlicAnimation*>(flic.get());
  EXPECT_EQ(flic->GetNumFrames(), 3);
  EXPECT_EQ(flic->GetDelay(), 70);
  // Counter after each read and the red value shown.
  const std::pair<int, int> expected[] = {{1, 10}, {2, 20}, {3, 30}, {1, 10}, {2, 20}, {3, 30}};
  for (auto [counter, red] : expected) {
    EXPECT_EQ(NextFrame(*flic)[5].red, red);
    EXPECT_EQ(state->GetFrameCounter(), counter);
    EXPECT_EQ(flic->IsEndOfAnimation(), counter == 3);
  }
}

TEST(FlicDecoding, OldFilesWithoutFrameOffsetsStartAfterTheHeader) {
  ScratchDir dir;
  auto flic = Open(dir, "old.fli", Looping(true));
  ASSERT_NE(flic, nullptr);
  // With no offsets both point at byte 128, so the ring frame goes back to
  // the first frame.
  const int reds[] = {10, 20, 30, 10, 10, 20};
  for (int red : reds) EXPECT_EQ(NextFrame(*flic)[0].red, red);
}

TEST(FlicDecoding, TruncatedFrameKeepsThePreviousPicture) {
  ScratchDir dir;
  Bytes file = Looping(false);
  file.resize(file.size() - 3 * (16 + 6 + 12) + 20);  // inside frame 2's chunk
  auto flic = Open(dir, "cut.flc", file);
  ASSERT_NE(flic, nullptr);
  EXPECT_EQ(NextFrame(*flic)[0].red, 10);
  EXPECT_EQ(NextFrame(*flic)[0].red, 10);
  EXPECT_EQ(NextFrame(*flic)[0].red, 10);  // no frame 3 header at all
  EXPECT_EQ(static_cast<FlicAnimation*>(flic.get())->GetFrameCounter(), 2);
}

TEST(FlicDecoding, BlueGreenRedOrder) {
  ScratchDir dir;
  auto flic = Open(dir, "b.flc", Flic({Frame({Palette256(), Copy(kBase)})}, 1));
  ASSERT_NE(flic, nullptr);
  std::vector<uint8_t> bgra(kW * kH * 4);
  flic->ReadNextFrameBGRA(bgra.data());
  EXPECT_EQ((std::vector<uint8_t>(bgra.begin(), bgra.begin() + 8)),
            (std::vector<uint8_t>{0, 0, 255, 255, 0, 255, 0, 255}));
}

TEST(FlicDecoding, OpeningChecksNameAndDepth) {
  ScratchDir dir;
  const Bytes good = Looping(false);
  struct Case {
    const char* name;
    bool opens;
  } cases[] = {{"intro.flc", true}, {"intro.FLC", false}, {"a.fli", true},
               {"a.flic", true},    {".flc", false},      {"a.gif", false}};
  ASSERT_TRUE(EnterDirectory(dir.path("")));
  for (const Case& c : cases) {
    dir.write(c.name, good);
    EXPECT_EQ(OpenAnimation(c.name, DiskFileSystem()) != nullptr, c.opens) << c.name;
  }
  LeaveDirectory();
  EXPECT_EQ(Open(dir, "deep.flc", Flic({}, 1, false, 16)), nullptr);
  Bytes huge = good;  // 65535 x 65535 would need gigabytes
  for (int i = 8; i < 12; ++i) huge[size_t(i)] = 0xFF;
  EXPECT_EQ(Open(dir, "huge.flc", huge), nullptr);
  EXPECT_EQ(Open(dir, "short.flc", Bytes().zeros(100)), nullptr);
  test::CaptureOutput();
  EXPECT_EQ(OpenAnimation(dir.path("none.flc"), DiskFileSystem()), nullptr);
  EXPECT_EQ(test::CapturedOutput(), "Could not open animation file: " + dir.path("none.flc") + "\n");
}

}  // namespace
}  // namespace kestal
