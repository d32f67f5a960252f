// The LZW decoding of a GIF image's data: variable-length codes of 3 to 12
// bits, least significant bit first, in sub-blocks of up to 255 bytes that
// end at an empty one. Every code is checked against the string table as it
// grows, and no string is written past the pixels the frame has.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestal {

// Decodes count colour indices into out from the sub-blocks that start at
// data[at] (at most size bytes of data), with the image's LZW minimum code
// size (2 to 8). True once count indices are made; codes after them are
// not read. False when the data, or the end code, comes first, or a code
// names a string not yet in the table. Sub-blocks are not skipped.
bool DecodeGifLzw(const uint8_t* data, size_t size, size_t at, int code_size, uint8_t* out,
                  size_t count);

}  // namespace kestal
