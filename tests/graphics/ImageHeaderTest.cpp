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
#include <array>
#include <cstdlib>

#include "files/DefaultFileSystem.h"
#include "graphics/Image32.h"
#include "graphics/ImageFile.h"
#include "tests/lib/Bytes.h"
#include "tests/lib/ScratchDir.h"

namespace kestal {
namespace {

class ImageHeaderTest : public ::testing::Test {
 protected:
  // A 37x5 picture made by ImageMagick: an extension ("png" makes p.png),
  // or a format and a name ("bmp2:p.os2"), with options before the name.
  std::vector<uint8_t> Make(const std::string& output, const std::string& options = "") {
    const size_t colon = output.find(':');
    const std::string name = colon == std::string::npos ? "p." + output : output.substr(colon + 1);
    const std::string format = colon == std::string::npos ? "" : output.substr(0, colon + 1);
    const std::string command = "convert -size 37x5 gradient:red-blue " + options + " " +
                                format + "'" + dir_.path(name) + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << output;
    return dir_.read(name);
  }
  test::ScratchDir dir_;
};

// A QOI file's 14-byte header (ImageMagick here writes none).
std::vector<uint8_t> QoiHeader(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {'q', 'o', 'i', 'f'};
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
  b.insert(b.end(), {4, 0});
  return b;
}

TEST_F(ImageHeaderTest, ReadsTheSizeEveryKnownFormatDeclares) {
  // A JPEG whose first segment, a comment of 70,000 bytes in all, runs
  // longer than a first read of the file.
  std::vector<uint8_t> long_jpeg = Make("jpg");
  const std::vector<uint8_t> comment = {0xFF, 0xFE, 0xFF, 0xFF};
  for (int i = 0; i < 2; ++i) {
    std::vector<uint8_t> segment = comment;
    segment.resize(2 + 0xFFFF, ' ');
    long_jpeg.insert(long_jpeg.begin() + 2, segment.begin(), segment.end());
  }
  std::vector<uint8_t> qoi = QoiHeader(37, 5);
  qoi.resize(qoi.size() + 37 * 5, 0xC0);  // runs of the previous pixel
  qoi.insert(qoi.end(), {0, 0, 0, 0, 0, 0, 0, 1});  // the end marker
  const struct {
    const char* name;
    const char* format;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"p.png", "png", Make("png")},     {"p.bmp", "bmp", Make("bmp")},
      {"p.os2", "bmp", Make("bmp2:p.os2")}, {"p.gif", "gif", Make("gif")},
      {"p.jpg", "jpg", Make("jpg")},     {"long.jpg", "jpg", long_jpeg},
      {"p.pcx", "pcx", Make("pcx")},     {"p.tga", "tga", Make("tga")},
      {"p.webp", "webp", Make("webp")},  {"lossless.webp", "webp", Make("webp:lossless.webp")},
      {"p.tif", "tif", Make("tif")},     {"big.tif", "tif", Make("tiff:big.tif", "-endian MSB")},
      {"p.ppm", "pnm", Make("ppm", "-depth 8")},     {"p.pbm", "pnm", Make("pbm")},
      {"p.qoi", "qoi", qoi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.write(c.name, c.bytes);
    auto file = DiskFileSystem().Open(path, kFileRead);
    ASSERT_NE(file, nullptr);
    const std::string name = c.name;
    EXPECT_EQ(DecoderFormat(*file, name.substr(name.find('.') + 1)), c.format);
    int64_t w = 0, h = 0;
    ASSERT_TRUE(DeclaredImageSize(*file, c.format, w, h));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(file->Tell(), 0);
    Image32 image;
    EXPECT_TRUE(LoadImageFile(image, path, DiskFileSystem()));
  }
}

// A little-endian TIFF of one directory: entries (tag, type, count, value)
// in the order of their tags, then the extra bytes.
std::vector<uint8_t> Tiff(const std::vector<std::array<uint32_t, 4>>& entries,
                          const std::vector<uint8_t>& extra) {
  test::Bytes b;
  b.text("II").u16(42).u32(8).u16(unsigned(entries.size()));
  for (const auto& [tag, type, count, value] : entries) b.u16(tag).u16(type).u32(count).u32(value);
  return b.u32(0).append(extra);
}

constexpr uint32_t kShort = 3, kLong = 4;

// An RGB TIFF of width x height with one LZW-compressed strip of a few bytes.
std::vector<uint8_t> LzwTiff(uint32_t width, uint32_t height) {
  const uint32_t data_at = 8 + 2 + 10 * 12 + 4;
  return Tiff({{256, kLong, 1, width}, {257, kLong, 1, height}, {258, kShort, 1, 8},
               {259, kShort, 1, 5}, {262, kShort, 1, 2}, {273, kLong, 1, data_at},
               {277, kShort, 1, 3}, {278, kLong, 1, height}, {279, kLong, 1, 8},
               {284, kShort, 1, 1}},
              {0x80, 0, 0, 0, 0, 0, 0, 0});
}

// 16384 x 64 pixels of 65535 8-bit samples each, a row to a strip: the
// decoder's strip buffer takes a gigabyte for a picture of four megabytes.
std::vector<uint8_t> ManySamplesTiff() {
  const uint32_t spp = 65535, rows = 64, bits_at = 8 + 2 + 11 * 12 + 4;
  const uint32_t offsets_at = bits_at + 2 * spp, counts_at = offsets_at + 4 * rows;
  const uint32_t data_at = counts_at + 4 * rows;
  test::Bytes extra;
  for (uint32_t i = 0; i < spp; ++i) extra.u16(8);
  for (uint32_t i = 0; i < rows; ++i) extra.u32(data_at);
  for (uint32_t i = 0; i < rows; ++i) extra.u32(8);
  extra.u8(0x80).zeros(7);
  return Tiff({{256, kLong, 1, 16384}, {257, kLong, 1, rows}, {258, kShort, spp, bits_at},
               {259, kShort, 1, 5}, {262, kShort, 1, 2}, {273, kLong, rows, offsets_at},
               {277, kShort, 1, spp}, {278, kLong, 1, 1}, {279, kLong, rows, counts_at},
               {284, kShort, 1, 1}, {339, kShort, 1, 1}},
              extra);
}

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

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
  std::vector<uint8_t> qoi = QoiHeader(19000, 19000);
  qoi.insert(qoi.end(), {0xFE, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 1});
  // Sides whose product passes 64 bits.
  std::vector<uint8_t> widest = QoiHeader(0xFFFFFFFF, 0xFFFFFFFF);
  widest.insert(widest.end(), {0xFE, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 1});
  // The decoder ends the width at the '#' and reads 99999999 after it.
  const std::vector<uint8_t> hash = Text("P6\n16#99999999\n1 255\n" + std::string(48, '\0'));
  // An XCF header of 32768 x 32768 and no layers.
  test::Bytes xcf;
  xcf.text(std::string("gimp xcf file\0", 14)).append({0, 0, 0x80, 0, 0, 0, 0x80, 0}).zeros(20);

  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"huge.png", png},
      {"huge.bmp", bmp},
      {"huge.gif", gif},
      {"huge_frame.gif", frame},
      {"pcx_header.tga", tga},
      {"huge.tif", LzwTiff(20000, 20000)},
      {"many_samples.tif", ManySamplesTiff()},
      {"huge.qoi", qoi},
      {"widest.qoi", widest},
      {"huge.ppm", Text("P6\n20000 20000\n255\n" + std::string(30, '\0'))},
      {"hash.ppm", hash},
      {"huge.xcf", xcf},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    auto [grown_mb, refused] = LoadInChild(dir_.write(name, bytes));
    EXPECT_TRUE(refused);
    EXPECT_GE(grown_mb, 0);
    EXPECT_LT(grown_mb, 64);
  }
}

TEST_F(ImageHeaderTest, APcxLineLengthTheDecoderReadsAsNegativeIsRefused) {
  // 0xFFFF bytes per plane line is -1 to the decoder, which then asks for a
  // line buffer of (size_t)-3 bytes.
  std::vector<uint8_t> pcx = Make("pcx");
  ASSERT_GE(pcx.size(), 128u);
  Image32 image;
  ASSERT_TRUE(LoadImageFile(image, dir_.write("good.pcx", pcx), DiskFileSystem()));
  pcx[66] = pcx[67] = 0xFF;
  EXPECT_FALSE(LoadImageFile(image, dir_.write("negative.pcx", pcx), DiskFileSystem()));
}

}  // namespace
}  // namespace kestal
