#include "graphics/ImageHeader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/File.h"
#include "graphics/GifFile.h"
#include "graphics/TiffHeader.h"

namespace kestal {
namespace {

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint32_t BigEndian16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t LittleEndian16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t LittleEndian24(const uint8_t* p) { return LittleEndian16(p) | uint32_t(p[2]) << 16; }
int32_t LittleEndian32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}

bool ReadAt(IFile& file, int64_t position, uint8_t* buffer, int size) {
  return position >= 0 && position <= INT32_MAX && file.Seek(int(position)) == 0 &&
         file.Read(buffer, size) == size;
}

// JPEG: the first start-of-frame marker (C0-CF but for C4, C8 and CC) holds
// height and width after its length and precision; the segments before it
// are skipped by their lengths.
bool JpegSize(IFile& file, int64_t& w, int64_t& h) {
  uint8_t m[9];
  for (int64_t at = 2; ReadAt(file, at, m, 2) && m[0] == 0xFF;) {
    const uint8_t marker = m[1];
    if (marker == 0xFF) {  // a fill byte
      ++at;
      continue;
    }
    if (!ReadAt(file, at, m, 9)) return false;
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC;
    if (sof) {
      h = BigEndian16(&m[5]);
      w = BigEndian16(&m[7]);
      return true;
    }
    at += 2 + BigEndian16(&m[2]);
  }
  return false;
}

// BMP: 16-bit sides after an OS/2 header of 12 bytes, 32-bit ones after the
// larger Windows headers; top-down bitmaps store a negative height.
bool BmpSize(const uint8_t* b, int64_t& w, int64_t& h) {
  if (LittleEndian32(&b[14]) == 12) {
    w = LittleEndian16(&b[18]), h = LittleEndian16(&b[20]);
  } else {
    w = LittleEndian32(&b[18]), h = LittleEndian32(&b[22]);
    if (h < 0) h = -int64_t(h);
  }
  return true;
}

// WebP: the canvas of an extended file (VP8X), else the size in the
// lossless (VP8L) or lossy (VP8) bitstream's header.
bool WebpSize(const uint8_t* b, int64_t& w, int64_t& h) {
  if (std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WEBP", 4) != 0) return false;
  if (std::memcmp(b + 12, "VP8X", 4) == 0) {
    w = int64_t(LittleEndian24(&b[24])) + 1, h = int64_t(LittleEndian24(&b[27])) + 1;
    return true;
  }
  if (std::memcmp(b + 12, "VP8L", 4) == 0 && b[20] == 0x2F) {
    const uint32_t bits = uint32_t(LittleEndian32(&b[21]));
    w = (bits & 0x3FFF) + 1, h = (bits >> 14 & 0x3FFF) + 1;
    return true;
  }
  if (std::memcmp(b + 12, "VP8 ", 4) == 0 && b[23] == 0x9D && b[24] == 0x01 && b[25] == 0x2A) {
    w = LittleEndian16(&b[26]) & 0x3FFF, h = LittleEndian16(&b[28]) & 0x3FFF;
    return true;
  }
  return false;
}

// The formats whose size stands at a fixed place near the start.
bool SizeFromBytes(const uint8_t* b, size_t n, const std::string& format, int64_t& w,
                   int64_t& h) {
  if (format == "tga" && n >= 18) {
    w = LittleEndian16(&b[12]), h = LittleEndian16(&b[14]);
    return true;
  }
  if (format == "png" && n >= 24 && std::memcmp(&b[12], "IHDR", 4) == 0) {
    w = BigEndian32(&b[16]), h = BigEndian32(&b[20]);
    return true;
  }
  if (format == "bmp" && n >= 26) return BmpSize(b, w, h);
  if (format == "pcx" && n >= 68) {  // inclusive window corners
    // The decoder reads the bytes per plane line as signed and allocates a
    // line of that many bytes per plane: none, or a negative count, is no
    // picture it can read.
    if (int16_t(LittleEndian16(&b[66])) <= 0) return false;
    w = int64_t(LittleEndian16(&b[8])) - LittleEndian16(&b[4]) + 1;
    h = int64_t(LittleEndian16(&b[10])) - LittleEndian16(&b[6]) + 1;
    return true;
  }
  if (format == "qoi" && n >= 14 && std::memcmp(b, "qoif", 4) == 0) {
    w = BigEndian32(&b[4]), h = BigEndian32(&b[8]);
    return true;
  }
  if (format == "webp" && n >= 30) return WebpSize(b, w, h);
  return false;
}

// PNM: "P1" to "P6", then width and height as decimal numbers, read as the
// decoder reads them: blanks and comments ('#' to the end of the line)
// before a number are skipped, and the character that ends a number is taken
// with it, so a '#' right after the width starts no comment.
class PnmNumbers {
 public:
  PnmNumbers(const uint8_t* b, size_t n) : b_(b), n_(n) {}
  bool Next(int64_t& number) {
    uint8_t c;
    do {
      if (!Take(c)) return false;
      if (c == '#') {
        do {
          if (!Take(c)) return false;
        } while (c != '\r' && c != '\n');
      }
    } while (c == ' ' || (c >= '\t' && c <= '\r'));
    if (c < '0' || c > '9') return false;
    for (number = 0; c >= '0' && c <= '9';) {
      number = number * 10 + (c - '0');
      if (number > INT32_MAX || !Take(c)) return false;
    }
    return true;
  }

 private:
  bool Take(uint8_t& c) {
    if (at_ >= n_) return false;
    c = b_[at_++];
    return true;
  }
  const uint8_t* b_;
  size_t n_, at_ = 2;  // after the magic number
};

bool PnmSize(const uint8_t* b, size_t n, int64_t& w, int64_t& h) {
  PnmNumbers numbers(b, n);
  return n >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '6' && numbers.Next(w) &&
         numbers.Next(h);
}

}  // namespace

bool DeclaredImageSize(IFile& file, const std::string& format, int64_t& width,
                       int64_t& height) {
  if (format == "gif") return GifPictureSize(file, width, height);
  bool found = false;
  if (format == "jpg") {
    found = JpegSize(file, width, height);
  } else if (format == "tif") {
    found = TiffSize(file, width, height);
  } else {
    // Enough for the fixed headers and for a PNM header with its comments.
    std::vector<uint8_t> bytes(64 * 1024);
    const int got = file.Seek(0) == 0 ? file.Read(bytes.data(), int(bytes.size())) : 0;
    const size_t n = got > 0 ? size_t(got) : 0;
    found = format == "pnm" ? PnmSize(bytes.data(), n, width, height)
                            : SizeFromBytes(bytes.data(), n, format, width, height);
  }
  file.Seek(0);
  return found;
}

}  // namespace kestal
