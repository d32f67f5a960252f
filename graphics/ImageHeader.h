// The picture size a file's header declares, read before any decoder runs, so
// a header claiming billions of pixels is refused without the decoder
// allocating for it. Knows every format the engine decodes: PNG, JPEG, BMP,
// GIF, TGA, PCX, WebP, TIFF, QOI and PNM; a file of another format, or whose
// header names no size, reports nothing and is not decoded. Which header a
// file has is the decoder's call (graphics/ImageFile.cpp asks it), never
// guessed here.
#pragma once

#include <cstdint>
#include <string>

namespace kestal {

class IFile;

// True when the header of format ("png", "jpg", "bmp", "gif", "tga", "pcx",
// "webp", "tif", "qoi" or "pnm") names a size: width and height are set.
// The file is back at position 0 afterwards.
bool DeclaredImageSize(IFile& file, const std::string& format, int64_t& width,
                       int64_t& height);

}  // namespace kestal
