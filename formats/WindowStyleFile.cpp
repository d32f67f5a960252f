/*
 * Reads and writes window styles: a 64-byte header with the background mode, corner colors and
 * extensions, then the pieces in array order as raw pixels. Version 1 has one edge length in the
 * header for all pieces, while version 2 puts a width and height before each; writing uses version
 * 2. Once the header is accepted, reading returns true even if the pieces break off, and the style
 * keeps what it held for the rest.
 */
#include "formats/WindowStyleFile.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace kestal {
namespace {

constexpr int kHeaderSize = 64;
// Keeps w * h * 4 within an int: at most 67108864.
constexpr int kMaxPieceSide = 4096;

// Low byte first: the bytes 0x34 0x12 give 0x1234.
int U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
void PutU16(uint8_t* p, int v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

// Reads w*h pixels into the piece after resizing it; a short read keeps
// the rest of the piece as it was.
bool ReadPiecePixels(IFile& file, RgbaBitmap& piece, int w, int h) {
  // Resize ignores a zero side, so the piece keeps its old size and picture, and the test below
  // lets reading go on with the next piece.
  piece.Resize(w, h);
  if (piece.width != w || piece.height != h) return true;  // zero side: nothing to read
  const int bytes = w * h * 4;
  return file.Read(piece.pixels.data(), bytes) == bytes;
}

}  // namespace

// Pieces a file does not supply stay at this 16 x 16 transparent picture when a fresh model is
// read into.
WindowStyleModel::WindowStyleModel() {
  for (RgbaBitmap& p : pieces) p = RgbaBitmap(16, 16);
  corner_colors.fill(kOpaqueBlack);
}

bool WindowStyleModel::operator==(const WindowStyleModel& o) const {
  return pieces == o.pieces && background_mode == o.background_mode &&
         corner_colors == o.corner_colors && extensions == o.extensions;
}

bool ReadWindowStyleFile(const std::string& filename, IFileSystem& fs, WindowStyleModel& style) {
  std::unique_ptr<IFile> file = fs.Open(filename, kFileRead);
  if (!file) {
    printf("Could not open windowstyle file: %s\n", filename.c_str());
    return false;
  }
  uint8_t h[kHeaderSize];
  if (file->Read(h, kHeaderSize) != kHeaderSize) return false;
  if (memcmp(h, ".rws", 4) != 0) {
    printf("Invalid signature in windowstyle header...\n");
    return false;
  }
  const int version = U16(h + 4);
  if (version != 1 && version != 2) {
    printf("Invalid version in windowstyle header... [%d]\n", version);
    return false;
  }
  const int edge = h[6];
  style.background_mode = h[7];
  // The colors fill bytes 8 to 23, four bytes each, so color 2 starts at byte 16.
  for (int i = 0; i < 4; ++i) memcpy(&style.corner_colors[i], h + 8 + 4 * i, 4);
  for (int i = 0; i < 4; ++i) style.extensions[i] = h[24 + i];

  for (RgbaBitmap& piece : style.pieces) {
    int w = edge, ht = edge;
    if (version == 2) {
      uint8_t size[4];
      // Leaving the loop instead of returning false lets a short file still count as read.
      if (file->Read(size, 4) != 4) break;
      w = U16(size);
      ht = U16(size + 2);
      // An absurd size leaves the stream unusable: keep the remaining
      // pieces as they are rather than reading pixels out of step.
      if (w > kMaxPieceSide || ht > kMaxPieceSide) break;
    }
    if (!ReadPiecePixels(*file, piece, w, ht)) break;
  }
  return true;
}

bool WriteWindowStyleFile(const std::string& filename, IFileSystem& fs,
                          const WindowStyleModel& style) {
  std::unique_ptr<IFile> file = fs.Open(filename, kFileWrite);
  if (!file) return false;
  // Zeroing leaves byte 6, the version 1 edge, at 0; the sizes are stored with the pieces.
  uint8_t h[kHeaderSize] = {};
  memcpy(h, ".rws", 4);
  PutU16(h + 4, 2);
  h[7] = uint8_t(style.background_mode);
  for (int i = 0; i < 4; ++i) memcpy(h + 8 + 4 * i, &style.corner_colors[i], 4);
  for (int i = 0; i < 4; ++i) h[24 + i] = style.extensions[i];
  if (file->Write(h, kHeaderSize) != kHeaderSize) return false;
  for (const RgbaBitmap& piece : style.pieces) {
    uint8_t size[4];
    PutU16(size, piece.width);
    PutU16(size + 2, piece.height);
    if (file->Write(size, 4) != 4) return false;
    const int bytes = piece.width * piece.height * 4;
    // A piece without area stores just its size, matching the reader, which takes no pixels for
    // it.
    if (bytes > 0 && file->Write(piece.pixels.data(), bytes) != bytes) return false;
  }
  return true;
}

}  // namespace kestal
