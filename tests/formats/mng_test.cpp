/*
 * Plays MNG animations through OpenAnimation and holds the frames against ImageMagick's own
 * decoding. SetUp has the convert command make three pictures, join them into anim.mng and dump
 * each frame as a raw file, so the tests need that program on the path. The tests then pull frames
 * one at a time into a buffer of their own and watch when the animation reports its end.
 */
#include <gtest/gtest.h>

#include "files/DefaultFileSystem.h"
#include "formats/Animation.h"
#include "tests/formats/Fixture.h"

namespace kestal {
namespace {

using test::ScratchDir;

int Shell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

// Three different 8x6 pictures made into an MNG by ImageMagick, and
// ImageMagick's own decoding of each frame as raw RGBA.
class MngDecoding : public testing::Test {
 protected:
  void SetUp() override {
    const std::string d = "'" + dir.path("") + "'";
    // The && chain gives a nonzero status as soon as one step fails, and a fatal failure in SetUp
    // keeps gtest from running the test body without its files.
    ASSERT_EQ(Shell("cd " + d + " && convert -size 8x6 xc:red a.png && "
                  "convert -size 8x6 gradient:blue-yellow b.png && "
                  "convert -size 8x6 pattern:checkerboard -fill '#80ff40' -draw 'point 1,1' -depth 8 c.png"
                  " && convert -delay 10 a.png b.png c.png anim.mng && "
                  "convert anim.mng +adjoin -depth 8 rgba:frame_%d.raw"),
              0);
  }
  ScratchDir dir;
};

TEST_F(MngDecoding, DecodesFrameByFrameLikeImageMagick) {
  auto mng = OpenAnimation(dir.path("anim.mng"), DiskFileSystem());
  ASSERT_NE(mng, nullptr);
  EXPECT_EQ(mng->GetWidth(), 8);
  EXPECT_EQ(mng->GetHeight(), 6);
  // The count reads 0 although the stream holds three frames, so a caller cannot use it as a loop
  // bound.
  EXPECT_EQ(mng->GetNumFrames(), 0);
  std::vector<RGBA> pixels(8 * 6);
  for (int frame = 0; frame < 3; ++frame) {
    mng->ReadNextFrameRGBA(pixels.data());
    const std::vector<uint8_t> expected = dir.read("frame_" + std::to_string(frame) + ".raw");
    // The sizes must agree first, because memcmp reads expected.size() bytes from both buffers.
    ASSERT_EQ(expected.size(), pixels.size() * 4);
    EXPECT_EQ(0, std::memcmp(expected.data(), pixels.data(), expected.size())) << frame;
    EXPECT_FALSE(mng->IsEndOfAnimation()) << frame;
  }
  EXPECT_EQ(mng->GetDelay(), 100);  // 10 hundredths of a second

  // ImageMagick's animation repeats: the fourth frame is the first again,
  // here in blue, green, red order.
  std::vector<uint8_t> bgra(8 * 6 * 4);
  mng->ReadNextFrameBGRA(bgra.data());
  EXPECT_EQ((std::vector<uint8_t>(bgra.begin(), bgra.begin() + 4)),
            (std::vector<uint8_t>{0, 0, 255, 255}));
  EXPECT_FALSE(mng->IsEndOfAnimation());
}

TEST_F(MngDecoding, AnAnimationPlayedOnceEnds) {
  ASSERT_EQ(Shell("cd '" + dir.path("") + "' && convert -delay 5 -loop 1 a.png b.png c.png once.mng"),
            0);
  auto mng = OpenAnimation(dir.path("once.mng"), DiskFileSystem());
  ASSERT_NE(mng, nullptr);
  std::vector<RGBA> pixels(8 * 6);
  int frames = 0;
  // The limit of 10 ends the loop even if the end of the animation is never reported.
  while (!mng->IsEndOfAnimation() && frames < 10) {
    mng->ReadNextFrameRGBA(pixels.data());
    ++frames;
  }
  EXPECT_TRUE(mng->IsEndOfAnimation());
  EXPECT_EQ(frames, 4);  // three pictures, then the read that finds the end
  EXPECT_EQ(pixels[8 * 6 - 1], (RGBA{0x99, 0x99, 0x99, 255}));  // the last picture stays
}

TEST_F(MngDecoding, BrokenStreamsDoNotOpen) {
  std::vector<uint8_t> bytes = dir.read("anim.mng");
  test::Bytes cut;
  cut.assign(bytes.begin(), bytes.begin() + 40);
  EXPECT_EQ(OpenAnimation(dir.write("cut.mng", cut), DiskFileSystem()), nullptr);
  test::Bytes junk;
  junk.text("not an animation at all").zeros(100);
  EXPECT_EQ(OpenAnimation(dir.write("junk.mng", junk), DiskFileSystem()), nullptr);
  // SetUp makes the name only in lower case, so on a case-sensitive file system there is nothing
  // to open here.
  EXPECT_EQ(OpenAnimation(dir.path("anim.MNG"), DiskFileSystem()), nullptr);
}

}  // namespace
}  // namespace kestal
