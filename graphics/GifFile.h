// GIF pictures, read by the engine itself: the first image of a GIF87a or
// GIF89a file, as a still picture.
//
// The picture is the logical screen, grown to hold the first image where it
// reaches beyond (some writers leave the screen too small, or 0 by 0). The
// image stands at its position; the rest of the picture is transparent
// black. Colours come from the image's local colour table, else from the
// global one; an index the table has no colour for is opaque black. A
// graphic control extension before the image makes its transparent index
// clear (alpha 0, the table's colour kept). Interlaced rows come in the
// format's four passes. Bytes between blocks that start none are skipped.
// A file whose image data ends before its last pixel is refused.
#pragma once

#include <cstdint>

namespace kestal {

class IFile;
class Image32;

// The size of the picture the file makes: the logical screen grown to hold
// the first image. False when the file has no image. The file is back at 0.
bool GifPictureSize(IFile& file, int64_t& width, int64_t& height);

// Reads the first image of the file into picture (its blend mode is kept).
// False when the file is no complete GIF image, or the picture would hold
// more than an Image32 may; picture is then left as it was.
bool LoadGif(IFile& file, Image32& picture);

}  // namespace kestal
