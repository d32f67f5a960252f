// The size a TIFF's first image file directory declares, read before the
// decoder (libtiff, through SDL2_image) sees the file. The decoder sizes its
// picture from the image's width and length, and its strip buffer from the
// width times the samples per pixel and their bits (65535 samples of a
// small picture made it take a gigabyte), so all of these are read: a
// directory whose samples take more bytes than the largest Image32 is
// refused, and so is one that gives any of these fields in a form other than
// the usual SHORT or LONG values.
#pragma once

#include <cstdint>

namespace kestal {

class IFile;

// True when the first directory of a little- or big-endian TIFF names the
// image's width and length within the bounds above. The file's position is
// left anywhere.
bool TiffSize(IFile& file, int64_t& width, int64_t& height);

}  // namespace kestal
