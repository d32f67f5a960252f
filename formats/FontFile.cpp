/*
 * Loads and saves bitmap fonts as a fixed header followed by one record per character.
 * ReadFontFile checks the header, sizes the model from its character count and lets ReadCharacter
 * fill the entries in file order, so the position in the file decides the character code.
 * WriteFontFile produces the same layout in the newer version, so a version 1 font that is read
 * and written back comes out with full colour pixels.
 */
#include "formats/FontFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "formats/BinaryIO.h"

namespace kestal {
namespace {

constexpr int kHeaderSize = 256;
constexpr int kCharacterHeaderSize = 32;

int U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
void PutU16(uint8_t* p, int v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

// Reads one record at the current file position. A 10 x 12 character needs 120 more bytes in
// version 1 and 480 in version 2.
bool ReadCharacter(IFile& file, int index, int version, RgbaBitmap& c) {
  uint8_t header[kCharacterHeaderSize];
  if (file.Read(header, kCharacterHeaderSize) != kCharacterHeaderSize) return false;
  const int w = U16(header), h = U16(header + 2);
  if (w > kMaxFontCharacterSide || h > kMaxFontCharacterSide) {
    printf("Character %d is too big.... [%d x %d]\n", index, w, h);
    return false;
  }
  // No character is sized for pixels the file does not hold.
  if (!HasBytes(file, uint64_t(w) * h * (version == 1 ? 1 : 4))) return false;
  c.Resize(w, h);
  // A side of 0 with the other non-zero cannot be represented.
  if (c.width != w || c.height != h) return false;
  // The side limit keeps this in int: 4096 * 4096 * 4 is 67108864 bytes.
  const int count = w * h;
  if (version == 1) {
    std::vector<uint8_t> alpha(count);
    if (file.Read(alpha.data(), count) != count) return false;
    for (int i = 0; i < count; ++i) c.pixels[i] = {255, 255, 255, alpha[i]};
    return true;
  }
  // The pixels are read straight into the bitmap, which relies on a pixel being four bytes in
  // memory in the file's order.
  return file.Read(c.pixels.data(), count * 4) == count * 4;
}

}  // namespace

bool ReadFontFile(const std::string& filename, IFileSystem& fs, FontModel& font) {
  std::unique_ptr<IFile> file = fs.Open(filename, kFileRead);
  if (!file) {
    printf("Could not open font file: %s\n", filename.c_str());
    return false;
  }
  uint8_t header[kHeaderSize];
  if (file->Read(header, kHeaderSize) != kHeaderSize) return false;
  if (memcmp(header, ".rfn", 4) != 0) {
    printf("Invalid signature in font header...\n");
    return false;
  }
  const int version = U16(header + 4), count = U16(header + 6);
  if (version != 1 && version != 2) {
    printf("Invalid version in font header... [%d]\n", version);
    return false;
  }
  if (count == 0) {
    printf("Invalid number of characters in font header... [%d]\n", count);
    return false;
  }
  font.characters.resize(count);
  for (int i = 0; i < count; ++i)
    if (!ReadCharacter(*file, i, version, font.characters[i])) return false;
  return true;
}

bool WriteFontFile(const std::string& filename, IFileSystem& fs, const FontModel& font) {
  std::unique_ptr<IFile> file = fs.Open(filename, kFileWrite);
  if (!file) return false;
  uint8_t header[kHeaderSize] = {};
  memcpy(header, ".rfn", 4);
  PutU16(header + 4, 2);
  PutU16(header + 6, int(font.characters.size()));
  if (file->Write(header, kHeaderSize) != kHeaderSize) return false;
  for (const RgbaBitmap& c : font.characters) {
    // Zeroed first, so the 28 reserved bytes after the two sides are written as 0.
    uint8_t ch[kCharacterHeaderSize] = {};
    PutU16(ch, c.width);
    PutU16(ch + 2, c.height);
    if (file->Write(ch, kCharacterHeaderSize) != kCharacterHeaderSize) return false;
    const int bytes = c.width * c.height * 4;
    // A character without pixels is stored as its header alone.
    if (bytes > 0 && file->Write(c.pixels.data(), bytes) != bytes) return false;
  }
  return true;
}

}  // namespace kestal
