#include "graphics/ImageHeader.h"

#include <cstring>
#include <vector>

#include "files/File.h"
#include "graphics/GifFile.h"

namespace kestal {
namespace {

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint32_t BigEndian16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t LittleEndian16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
int32_t LittleEndian32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}

// JPEG: the first start-of-frame marker (C0-CF but for C4, C8 and CC) holds
// height and width after its length and precision.
bool JpegSize(const std::vector<uint8_t>& b, int64_t& w, int64_t& h) {
  size_t i = 2;
  while (i + 9 <= b.size()) {
    if (b[i] != 0xFF) return false;
    const uint8_t marker = b[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC;
    if (sof) {
      h = BigEndian16(&b[i + 5]);
      w = BigEndian16(&b[i + 7]);
      return true;
    }
    i += 2 + BigEndian16(&b[i + 2]);
  }
  return false;
}

bool SizeFromBytes(const std::vector<uint8_t>& b, const std::string& format, int64_t& w,
                   int64_t& h) {
  const size_t n = b.size();
  if (format == "tga" && n >= 18) {
    w = LittleEndian16(&b[12]), h = LittleEndian16(&b[14]);
    return true;
  }
  if (format == "png" && n >= 24 && std::memcmp(&b[12], "IHDR", 4) == 0) {
    w = BigEndian32(&b[16]), h = BigEndian32(&b[20]);
    return true;
  }
  if (format == "bmp" && n >= 26) {
    w = LittleEndian32(&b[18]), h = LittleEndian32(&b[22]);
    if (h < 0) h = -h;  // top-down bitmaps store a negative height
    return true;
  }
  if (format == "jpg" && n >= 4) return JpegSize(b, w, h);
  if (format == "pcx" && n >= 12) {  // inclusive window corners
    w = int64_t(LittleEndian16(&b[8])) - LittleEndian16(&b[4]) + 1;
    h = int64_t(LittleEndian16(&b[10])) - LittleEndian16(&b[6]) + 1;
    return true;
  }
  return false;
}

}  // namespace

bool DeclaredImageSize(IFile& file, const std::string& format, int64_t& width,
                       int64_t& height) {
  if (format == "gif") return GifPictureSize(file, width, height);
  // Enough for the headers above and for JPEG's markers before the frame.
  std::vector<uint8_t> bytes(64 * 1024);
  const int got = file.Read(bytes.data(), int(bytes.size()));
  bytes.resize(got > 0 ? size_t(got) : 0);
  const bool found = SizeFromBytes(bytes, format, width, height);
  file.Seek(0);
  return found;
}

}  // namespace kestal
