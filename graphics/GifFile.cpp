#include "graphics/GifFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "files/File.h"
#include "files/WholeFile.h"
#include "graphics/GifLzw.h"
#include "graphics/Image32.h"

namespace kestal {
namespace {

constexpr uint8_t kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B;
constexpr uint8_t kGraphicControl = 0xF9, kPlainText = 0x01;
constexpr uint8_t kHasColourTable = 0x80, kInterlaced = 0x40;
constexpr size_t kSignatureSize = 6;

bool HasGifSignature(const uint8_t* bytes) {
  return std::memcmp(bytes, "GIF87a", kSignatureSize) == 0 ||
         std::memcmp(bytes, "GIF89a", kSignatureSize) == 0;
}

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The file's bytes, taken front to back.
class Cursor {
 public:
  explicit Cursor(const std::string& bytes)
      : data_(reinterpret_cast<const uint8_t*>(bytes.data())), size_(bytes.size()) {}
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  size_t at() const { return at_; }

  // The next count bytes, or null when the file has fewer left.
  const uint8_t* Take(size_t count) {
    if (count > size_ - at_) return nullptr;
    at_ += count;
    return data_ + at_ - count;
  }
  // Sub-blocks up to the empty one that ends them.
  bool SkipBlocks() {
    for (;;) {
      const uint8_t* length = Take(1);
      if (!length || (*length > 0 && !Take(*length))) return false;
      if (*length == 0) return true;
    }
  }

 private:
  const uint8_t* data_;
  size_t size_, at_ = 0;
};

using Colours = std::array<RGBA, 256>;

// What drawing the first image needs: where it stands, its colours and the
// start of its data.
struct FirstImage {
  int64_t screen_width = 0, screen_height = 0;
  int64_t left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  int transparent = -1;
  int code_size = 0;
  size_t data_at = 0;  // its first data sub-block
  Colours colours;

  int64_t PictureWidth() const { return std::max(screen_width, left + width); }
  int64_t PictureHeight() const { return std::max(screen_height, top + height); }
};

// A colour table, if flags announce one, replaces every colour.
bool ReadColourTable(Cursor& in, uint8_t flags, Colours& colours) {
  if (!(flags & kHasColourTable)) return true;
  const size_t count = size_t(2) << (flags & 7);
  const uint8_t* table = in.Take(3 * count);
  if (!table) return false;
  colours.fill(kOpaqueBlack);
  for (size_t i = 0; i < count; ++i)
    colours[i] = RGBA{table[3 * i], table[3 * i + 1], table[3 * i + 2], 255};
  return true;
}

// An extension after its introducer. A graphic control extension names the
// transparent index of the next graphic, which a plain text one would be.
bool ReadExtension(Cursor& in, FirstImage& image) {
  const uint8_t* label = in.Take(1);
  if (!label) return false;
  if (*label == kPlainText) image.transparent = -1;
  if (*label != kGraphicControl) return in.SkipBlocks();
  const uint8_t* length = in.Take(1);
  const uint8_t* block = length ? in.Take(*length) : nullptr;
  if (!block) return false;
  image.transparent = *length >= 4 && (block[0] & 1) ? block[3] : -1;
  return *length == 0 || in.SkipBlocks();
}

bool ReadImageDescriptor(Cursor& in, FirstImage& image) {
  const uint8_t* d = in.Take(9);
  if (!d || !ReadColourTable(in, d[8], image.colours)) return false;
  image.left = Get16(d), image.top = Get16(d + 2);
  image.width = Get16(d + 4), image.height = Get16(d + 6);
  image.interlaced = d[8] & kInterlaced;
  const uint8_t* code_size = in.Take(1);
  if (!code_size) return false;
  image.code_size = *code_size;
  image.data_at = in.at();
  return true;
}

// The header, the global colour table and the blocks up to the first image.
bool FindFirstImage(Cursor& in, FirstImage& image) {
  const uint8_t* header = in.Take(13);
  if (!header || !HasGifSignature(header)) return false;
  image.screen_width = Get16(header + 6), image.screen_height = Get16(header + 8);
  image.colours.fill(kOpaqueBlack);
  if (!ReadColourTable(in, header[10], image.colours)) return false;
  for (const uint8_t* c; (c = in.Take(1));) {
    if (*c == kTrailer) return false;
    if (*c == kImage) return ReadImageDescriptor(in, image);
    if (*c == kExtension && !ReadExtension(in, image)) return false;
  }
  return false;
}

// The decoded rows go to the image's rows in order, or in the four passes
// of an interlaced image: every 8th row from 0, every 8th from 4, every 4th
// from 2, every 2nd from 1.
struct Pass {
  int first, step;
};
constexpr Pass kInterlacePasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
constexpr Pass kOnePass[] = {{0, 1}};

void Draw(const FirstImage& image, const uint8_t* indices, Image32& picture) {
  Colours colours = image.colours;
  if (image.transparent >= 0) colours[size_t(image.transparent)].alpha = 0;
  const Pass* pass = image.interlaced ? std::begin(kInterlacePasses) : std::begin(kOnePass);
  const Pass* end = image.interlaced ? std::end(kInterlacePasses) : std::end(kOnePass);
  const size_t w = size_t(image.width);
  for (; pass != end; ++pass) {
    for (int64_t y = pass->first; y < image.height; y += pass->step, indices += w) {
      RGBA* row = picture.pixels() + size_t(image.top + y) * size_t(picture.width()) +
                  size_t(image.left);
      for (size_t x = 0; x < w; ++x) row[x] = colours[indices[x]];
    }
  }
}

}  // namespace

bool GifPictureSize(IFile& file, int64_t& width, int64_t& height) {
  std::string bytes;
  FirstImage image;
  bool found = file.Seek(0) == 0 && ReadWholeFile(file, bytes);
  if (found) {
    Cursor in(bytes);
    found = FindFirstImage(in, image);
  }
  file.Seek(0);
  if (found) width = image.PictureWidth(), height = image.PictureHeight();
  return found;
}

bool LoadGif(IFile& file, Image32& picture) {
  std::string bytes;
  if (file.Seek(0) != 0 || !ReadWholeFile(file, bytes)) return false;
  Cursor in(bytes);
  FirstImage image;
  if (!FindFirstImage(in, image)) return false;
  const int64_t w = image.PictureWidth(), h = image.PictureHeight();
  if (w <= 0 || h <= 0 || w * h > Image32::kMaxPixels) return false;

  const size_t count = size_t(image.width) * size_t(image.height);
  const std::unique_ptr<uint8_t[]> indices(new (std::nothrow) uint8_t[std::max<size_t>(count, 1)]);
  if (!indices || !DecodeGifLzw(in.data(), in.size(), image.data_at, image.code_size,
                                indices.get(), count))
    return false;
  Image32 drawn;
  if (!drawn.reset(int(w), int(h)) || !drawn.pixels()) return false;
  Draw(image, indices.get(), drawn);
  drawn.setBlendMode(picture.blendMode());
  picture = std::move(drawn);
  return true;
}

}  // namespace kestal
