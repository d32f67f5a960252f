// Image files: every format ImageMagick writes here must decode to the RGBA
// bytes ImageMagick itself decodes from the same file, saved PNGs must read
// back identically in ImageMagick, and bad files must fail cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "files/DefaultFileSystem.h"
#include "graphics/ImageFile.h"
#include "tests/graphics/PictureFormats.h"
#include "tests/lib/Bytes.h"
#include "tests/lib/ScratchDir.h"

namespace kestal {
namespace {

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

class ImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ASSERT_EQ(Convert(test::kBasePicture + Path("base.png")), 0);
  }
  std::string Path(const std::string& name) const { return dir_.path(name); }
  int Convert(const std::string& args) {
    return std::system(("convert " + args + " >/dev/null 2>&1").c_str());
  }
  // ImageMagick's own decoding of a file, as 8-bit RGBA bytes. It keeps a
  // TGA's bottom-up row order as a tag, so rows are put in display order.
  std::string Reference(const std::string& file) {
    return Capture("convert '" + file + "' -auto-orient -depth 8 rgba:- 2>/dev/null");
  }
  std::string Bytes(const Image32& image) {
    return std::string(reinterpret_cast<const char*>(image.pixels()),
                       size_t(image.width()) * image.height() * 4);
  }
  test::ScratchDir dir_;
};

TEST_F(ImageFileTest, DecodesLikeImageMagick) {
  for (const test::PictureFormat& c : test::kPictureFormats) {
    SCOPED_TRACE(c.name);
    const std::string file = Path(c.name);
    ASSERT_EQ(Convert("'" + Path("base.png") + "' " + c.options + "'" + file + "'"), 0);
    const std::string expected = Reference(file);
    ASSERT_EQ(expected.size(), 23u * 17u * 4u);
    Image32 image;
    ASSERT_TRUE(LoadImageFile(image, file, DiskFileSystem()));
    ASSERT_EQ(image.width(), 23);
    ASSERT_EQ(image.height(), 17);
    EXPECT_TRUE(Bytes(image) == expected);
  }
}

TEST_F(ImageFileTest, SavedPngReadsBackInImageMagick) {
  Image32 image;
  ASSERT_TRUE(LoadImageFile(image, Path("base.png"), DiskFileSystem()));
  image.setPixel(1, 1, RGBA{1, 2, 3, 4});
  // The name's extension does not choose the format: the data is PNG.
  const std::string saved = Path("saved.bmp");
  ASSERT_TRUE(SaveImageFile(image, saved));
  EXPECT_EQ(Capture("identify -format %m '" + saved + "'"), "PNG");
  EXPECT_TRUE(Reference("png:" + saved) == Bytes(image));

  EXPECT_FALSE(SaveImageFile(image, Path("missing/dir/x.png")));
  EXPECT_FALSE(SaveImageFile(Image32(), Path("empty.png")));
}

TEST_F(ImageFileTest, BadFilesFailCleanly) {
  const std::string good = Path("base.png");
  std::ifstream in(good, std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The same PNG with its header claiming 100000x100000 (CRC fixed up), so
  // only the size is absurd.
  std::string huge = png;
  const unsigned char side[4] = {0x00, 0x01, 0x86, 0xA0};
  huge.replace(16, 4, reinterpret_cast<const char*>(side), 4);
  huge.replace(20, 4, reinterpret_cast<const char*>(side), 4);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
  for (int i = 0; i < 4; i++) huge[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"huge.png", huge},
      {"empty.png", ""},
      {"header_only.png", png.substr(0, 33)},
      {"truncated.png", png.substr(0, png.size() / 2)},
      {"text.png", "this is not a picture at all"},
      {"garbage.tga", std::string(40, '\xff')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(Path(c.name), std::ios::binary) << c.bytes;
    Image32 image(4, 4);
    EXPECT_FALSE(LoadImageFile(image, Path(c.name), DiskFileSystem()));
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    EXPECT_TRUE(image.empty());
  }

  testing::internal::CaptureStdout();
  Image32 image;
  EXPECT_FALSE(LoadImageFile(image, Path("nothing.png"), DiskFileSystem()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Could not open image file: " + Path("nothing.png") + "\n");
}

// The smallest picture of two formats ImageMagick cannot write: a 2x1 Amiga
// ILBM of one bit plane, and a 2x1 GIMP image of one RGBA layer.
std::vector<uint8_t> Ilbm() {
  test::Bytes b;
  b.text("FORM").be32(4 + 28 + 14 + 10).text("ILBM");
  b.text("BMHD").be32(20).be16(2).be16(1).zeros(4).u8(1).zeros(3).be16(0).u8(1).u8(1);
  b.be16(2).be16(1);
  b.text("CMAP").be32(6).append({0, 0, 0, 255, 0, 0});
  return b.text("BODY").be32(2).u8(0x40).u8(0);
}

std::vector<uint8_t> Xcf() {
  test::Bytes b;
  b.text(std::string("gimp xcf file\0", 14)).be32(2).be32(1).be32(0);  // RGB
  b.be32(17).be32(1).u8(0).be32(0).be32(0);  // no compression, end of properties
  const uint32_t layer = uint32_t(b.size()) + 12, hierarchy = layer + 34;
  const uint32_t level = hierarchy + 20, tile = level + 16;
  b.be32(layer).be32(0).be32(0);  // one layer, no channels
  b.be32(2).be32(1).be32(1).be32(2).text(std::string("L\0", 2)).be32(0).be32(0);
  b.be32(hierarchy).be32(0);
  b.be32(2).be32(1).be32(4).be32(level).be32(0);
  b.be32(2).be32(1).be32(tile).be32(0);
  return b.append({255, 0, 0, 255, 0, 0, 255, 255});
}

TEST_F(ImageFileTest, FormatsNoGameShipsAreRefused) {
  for (const auto& [format, name] :
       {std::pair{"ICO:", "x.ico"}, std::pair{"CUR:", "x.cur"}, std::pair{"XPM:", "x.xpm"}})
    ASSERT_EQ(Convert(std::string("-size 2x1 xc:red ") + format + "'" + Path(name) + "'"), 0);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } made[] = {
      {"x.svg", Text("<svg xmlns='http://www.w3.org/2000/svg' width='2' height='1'>"
                     "<rect width='2' height='1' fill='red'/></svg>")},
      {"x.xv", Text("P7 332\n#END_OF_COMMENTS\n2 1 255\n\xE0\xE0")},
      {"x.lbm", Ilbm()},
      {"x.xcf", Xcf()},
  };
  for (const auto& m : made) dir_.write(m.name, m.bytes);
  for (const char* name : {"x.ico", "x.cur", "x.xpm", "x.svg", "x.xv", "x.lbm", "x.xcf"}) {
    SCOPED_TRACE(name);
    Image32 image(4, 4);
    EXPECT_FALSE(LoadImageFile(image, Path(name), DiskFileSystem()));
    EXPECT_TRUE(image.empty());
  }
}

TEST_F(ImageFileTest, ExtremeShapesAndReplacedTargets) {
  // ImageMagick refuses sides this long, so Python writes the file: a 1x100000
  // RGB PNG whose row y has red = y % 256, green = y / 256 % 256, blue 7.
  const std::string tall = Path("tall.png");
  ASSERT_EQ(std::system(("python3 -c \"import zlib,struct,sys\n"
                         "def chunk(t,d): return struct.pack('>I',len(d))+t+d+"
                         "struct.pack('>I',zlib.crc32(t+d))\n"
                         "rows=b''.join(bytes([0,y%256,y//256%256,7]) for y in range(100000))\n"
                         "open(sys.argv[1],'wb').write(b'\\x89PNG\\r\\n\\x1a\\n'+"
                         "chunk(b'IHDR',struct.pack('>IIBBBBB',1,100000,8,2,0,0,0))+"
                         "chunk(b'IDAT',zlib.compress(rows))+chunk(b'IEND',b''))\" '" +
                         tall + "'").c_str()),
            0);
  Image32 image(7, 3);  // replaced by the file's size
  ASSERT_TRUE(LoadImageFile(image, tall, DiskFileSystem()));
  ASSERT_EQ(image.width(), 1);
  ASSERT_EQ(image.height(), 100000);
  for (int y : {0, 1, 255, 256, 65535, 99999})
    EXPECT_EQ(image.getPixel(0, y), (RGBA{uint8_t(y % 256), uint8_t(y / 256 % 256), 7, 255}));

  // The same pixel count in other proportions takes the file's shape.
  ASSERT_EQ(Convert("-size 4x2 xc:'#102030' PNG24:'" + Path("wide.png") + "'"), 0);
  Image32 narrow(2, 4);
  ASSERT_TRUE(LoadImageFile(narrow, Path("wide.png"), DiskFileSystem()));
  EXPECT_EQ(narrow.width(), 4);
  EXPECT_EQ(narrow.height(), 2);
  EXPECT_EQ(narrow.getPixel(3, 1), (RGBA{0x10, 0x20, 0x30, 255}));
}

}  // namespace
}  // namespace kestal
