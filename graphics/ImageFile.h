// Picture files and driver images.
//
// Loading detects the format from the data and converts it to RGBA; GIF is
// read by the engine itself, the other formats a game may ship by
// SDL2_image, and the rest are refused (graphics/ImageFile.cpp has the
// list). Saving always writes PNG. Driver images are made from
// an Image32's pixels and read back into one.
#pragma once

#include <string>

#include "graphics/Image32.h"
#include "platform/DriverInterface.h"

namespace kestal {

class IFile;
class IFileSystem;

// The format a file is read as, given the extension of its name ("png",
// "jpg", "bmp", "gif", "tga", "pcx", "webp", "tif", "qoi", "pnm", or one of
// the refused formats); empty when no decoder knows it. The file is back
// at 0.
std::string DecoderFormat(IFile& file, const std::string& extension);

// Opens name through fs and decodes it into target. A file that cannot be
// opened prints "Could not open image file: <name>"; undecodable data fails
// silently. On failure target is left empty.
bool LoadImageFile(Image32& target, const std::string& name, IFileSystem& fs);

// Writes source as PNG to path on disk, whatever the extension.
bool SaveImageFile(const Image32& source, const std::string& path);

// A driver image holding a copy of source's pixels; null on failure.
IMAGE CreateDriverImage(const Image32& source);
// Copies a driver image's pixels into target exactly (whatever its blend
// mode); false when the driver cannot lock it or the copy cannot be made.
bool ReadDriverImage(IMAGE image, Image32& target);

}  // namespace kestal
