// Picture headers are read before decoding, so a header that claims more
// pixels than an image may hold is refused without the decoder allocating
// for it.
#include "graphics/ImageHeader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>

#include "files/DefaultFileSystem.h"
#include "graphics/Image32.h"
#include "graphics/ImageFile.h"
#include "tests/lib/ScratchDir.h"

namespace kestal {
namespace {

class ImageHeaderTest : public ::testing::Test {
 protected:
  // A 37x5 picture in the given format, made by ImageMagick.
  std::vector<uint8_t> Make(const std::string& extension) {
    const std::string path = dir_.path("p." + extension);
    const std::string command =
        "convert -size 37x5 gradient:red-blue '" + path + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << extension;
    return dir_.read("p." + extension);
  }
  test::ScratchDir dir_;
};

TEST_F(ImageHeaderTest, ReadsTheSizeEveryKnownFormatDeclares) {
  for (const char* extension : {"png", "bmp", "gif", "jpg", "pcx", "tga"}) {
    SCOPED_TRACE(extension);
    const std::string path = dir_.write(std::string("p.") + extension, Make(extension));
    auto file = DiskFileSystem().Open(path, kFileRead);
    ASSERT_NE(file, nullptr);
    int64_t w = 0, h = 0;
    ASSERT_TRUE(DeclaredImageSize(*file, extension, w, h));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(file->Tell(), 0);
  }
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v, bool big_endian) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (big_endian ? 24 - 8 * i : 8 * i));
}

// Peak resident memory of a child that loads path, in megabytes, and
// whether the load failed as it should.
std::pair<long, bool> LoadInChild(const std::string& path) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {-1, false};
  pid_t pid = fork();
  if (pid == 0) {
    rusage before;
    getrusage(RUSAGE_SELF, &before);
    Image32 image;
    const bool refused = !LoadImageFile(image, path, DiskFileSystem());
    rusage after;
    getrusage(RUSAGE_SELF, &after);
    long grown = (after.ru_maxrss - before.ru_maxrss) / 1024;
    char report[64];
    int n = snprintf(report, sizeof report, "%ld %d", grown, refused ? 1 : 0);
    if (write(pipe_ends[1], report, size_t(n)) != n) _exit(2);
    _exit(0);
  }
  close(pipe_ends[1]);
  char report[64] = {};
  ssize_t got = read(pipe_ends[0], report, sizeof report - 1);
  close(pipe_ends[0]);
  waitpid(pid, nullptr, 0);
  long grown = -1;
  int refused = 0;
  if (got <= 0 || sscanf(report, "%ld %d", &grown, &refused) != 2) return {-1, false};
  return {grown, refused == 1};
}

TEST_F(ImageHeaderTest, OversizedHeadersAreRefusedBeforeDecoding) {
  // 20000 x 20000 is 400 million pixels: 1.6 GB that a decoder would allocate.
  std::vector<uint8_t> png = Make("png");
  Put32(png, 16, 20000, true);
  Put32(png, 20, 20000, true);
  Put32(png, 29, uint32_t(crc32(0, &png[12], 17)), true);
  std::vector<uint8_t> bmp = Make("bmp");
  Put32(bmp, 18, 20000, false);
  Put32(bmp, 22, uint32_t(-20000), false);  // top-down
  std::vector<uint8_t> gif = Make("gif");
  gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;  // 65535 x 65535
  // A 37x5 screen whose first frame, past the colour table and extensions,
  // claims 65535 x 65535.
  std::vector<uint8_t> frame = Make("gif");
  const uint8_t descriptor[] = {0x2C, 0, 0, 0, 0, 37, 0, 5, 0};
  auto at = std::search(frame.begin(), frame.end(), std::begin(descriptor), std::end(descriptor));
  ASSERT_NE(at, frame.end());
  std::fill(at + 5, at + 9, 0xFF);
  // A name ending in .tga goes to the TGA decoder whatever the bytes: here a
  // PCX header of 58376 x 1 whose TGA reading is 30213 x 26623.
  const std::vector<uint8_t> tga = {0x0A, 0x21, 0x01, 0x08, 0x01, 0x10, 0x00, 0x00, 0x08, 0xF4,
                                    0x00, 0x00, 0x05, 0x76, 0xFF, 0x67, 0x08, 0x00, 0x00};

  for (const auto& [name, bytes] :
       {std::pair{"huge.png", png}, std::pair{"huge.bmp", bmp}, std::pair{"huge.gif", gif},
        std::pair{"huge_frame.gif", frame}, std::pair{"pcx_header.tga", tga}}) {
    SCOPED_TRACE(name);
    auto [grown_mb, refused] = LoadInChild(dir_.write(name, bytes));
    EXPECT_TRUE(refused);
    EXPECT_GE(grown_mb, 0);
    EXPECT_LT(grown_mb, 64);
  }
}

}  // namespace
}  // namespace kestal
