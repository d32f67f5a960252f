// The picture size a file's header declares, read before any decoder runs, so
// a header claiming billions of pixels is refused without the decoder
// allocating for it. Knows PNG, BMP, GIF, PCX, TGA and JPEG; other formats
// report nothing and are left to their decoder. Which header a file has is
// the decoder's call (graphics/ImageFile.cpp asks it), never guessed here.
#pragma once

#include <cstdint>
#include <string>

namespace kestal {

class IFile;

// True when the header of format ("png", "bmp", "gif", "jpg", "pcx" or
// "tga") names a size: width and height are set. The file is back at
// position 0 afterwards.
bool DeclaredImageSize(IFile& file, const std::string& format, int64_t& width,
                       int64_t& height);

}  // namespace kestal
