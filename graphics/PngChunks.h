// A PNG's chunk list, walked before the decoder sees the file. libpng, as
// SDL2_image drives it, never learns that a read came up short: a chunk that
// runs past the end of the file makes it read the same missing bytes over
// and over. So a PNG is only handed to the decoder when every chunk up to
// IEND lies wholly inside the file.
#pragma once

namespace kestal {

class IFile;

// False for a PNG whose chunks, up to and including IEND, do not all fit in
// the file; true for any other file (not a PNG at all is the decoder's call).
// The file is back at position 0 afterwards.
bool PngChunksComplete(IFile& file);

}  // namespace kestal
