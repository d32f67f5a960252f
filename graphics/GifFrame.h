// The first frame of a GIF as SDL2_image's reader finds it, and a check of
// the frame made before that reader sees the file. The reader draws the
// frame onto a picture of the logical screen's size without clipping it, so
// a frame reaching outside the screen writes past the picture and corrupts
// the heap. So does an LZW code size of 1 (GIF's smallest is 2), and so may
// a code naming a string not yet in the table, which can send the reader's
// unbounded string stack round a cycle. A frame with a side of 0, or a code
// size past the 12-bit codes GIF allows, makes it allocate gigabytes.
#pragma once

#include <cstdint>

namespace kestal {

class IFile;

// The first frame's size; false when the file ends before its image
// descriptor. The file is back at position 0 afterwards.
bool GifFirstFrameSize(IFile& file, int64_t& width, int64_t& height);

// True unless the first frame has a side of 0, reaches outside the logical
// screen, has an LZW code size outside 2..11, or, before its pixels are
// complete, a code naming a string not yet in the table. A file that ends first passes (the reader
// then fails by itself). The file is back at position 0 afterwards.
bool GifFirstFrameDecodes(IFile& file);

}  // namespace kestal
