// Font files (.rfn): a 256-byte header (".rfn", version, character count)
// and one record per character code from 0: width, height, 28 reserved
// bytes, then the pixels. Version 1 stores one alpha byte per pixel (the
// pixel is white with that alpha); version 2 stores RGBA. Reading accepts
// both; writing always produces version 2.
#pragma once

#include <string>
#include <vector>

#include "files/File.h"
#include "formats/RgbaBitmap.h"

namespace kestal {

constexpr int kMaxFontCharacterSide = 4096;

struct FontModel {
  std::vector<RgbaBitmap> characters;  // index = character code
};

// Prints the fixed messages for a missing file and bad headers; other
// failures (short reads) are silent. The model may be partly filled on
// failure.
bool ReadFontFile(const std::string& filename, IFileSystem& fs, FontModel& font);

// Writes version 2; false on any short write.
bool WriteFontFile(const std::string& filename, IFileSystem& fs, const FontModel& font);

}  // namespace kestal
