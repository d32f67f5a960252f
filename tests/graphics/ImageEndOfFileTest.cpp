// Picture files that end too soon: cut at any point, or with a chunk that
// claims more bytes than are left, a load must come back (loaded or not) and
// a PNG must fail. Each load runs in a child process with a time limit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>

#include "tests/graphics/ChildLoad.h"
#include "tests/graphics/PictureFormats.h"
#include "tests/lib/ScratchDir.h"

namespace kestal {
namespace {

using test::LoadInChild;
using test::Outcome;

std::vector<uint8_t> Chunk(const char* type, const std::string& data, uint32_t length) {
  std::vector<uint8_t> out = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8),
                              uint8_t(length)};
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(crc >> shift));
  return out;
}

class ImageEndOfFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_EQ(Convert(test::kBasePicture + dir_.path("base.png")), 0);
  }
  int Convert(const std::string& args) {
    return std::system(("convert " + args + " >/dev/null 2>&1").c_str());
  }
  test::ScratchDir dir_;
};

TEST_F(ImageEndOfFileTest, EveryFormatCutShortComesBack) {
  for (const test::PictureFormat& format : test::kPictureFormats) {
    const std::string name = format.name;
    ASSERT_EQ(Convert("'" + dir_.path("base.png") + "' " + format.options + "'" +
                      dir_.path(name) + "'"),
              0);
    const std::vector<uint8_t> whole = dir_.read(name);
    const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    for (size_t keep : {size_t(9), whole.size() / 4, whole.size() / 2, whole.size() * 3 / 4,
                        whole.size() - 1}) {
      const Outcome outcome = LoadInChild(dir_.write("cut_" + name, whole, keep));
      SCOPED_TRACE(name + " cut to " + std::to_string(keep) + " bytes: " + test::Describe(outcome));
      EXPECT_TRUE(outcome == Outcome::kLoaded || outcome == Outcome::kRefused);
      if (png) {
        EXPECT_EQ(outcome, Outcome::kRefused);
      }
    }
  }
}

// A 4x4 PNG whose ancillary chunk after IHDR claims 1000 bytes where a few
// are left: ImageMagick refuses every one at once.
TEST_F(ImageEndOfFileTest, ChunkLongerThanTheFileIsRefused) {
  ASSERT_EQ(Convert("-size 4x4 xc:red PNG24:'" + dir_.path("small.png") + "'"), 0);
  const std::vector<uint8_t> small = dir_.read("small.png");
  const std::vector<uint8_t> signature_and_header(small.begin(), small.begin() + 33);
  const struct {
    const char* type;
    std::string data;
  } cases[] = {{"tIME", std::string(7, '\0')}, {"tEXt", std::string("Title\0x", 7)}, {"gAMA", "\0\0"}};
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = signature_and_header;
    const std::vector<uint8_t> chunk = Chunk(c.type, c.data, 1000);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    const std::string path = dir_.write(std::string(c.type) + ".png", bytes);
    ASSERT_NE(std::system(("identify '" + path + "' >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(LoadInChild(path), Outcome::kRefused) << c.type;
  }
}

}  // namespace
}  // namespace kestal
