// Font file pieces laid out with the test byte builder straight from the file
// layout, so the readers are checked against files we did not write with our
// own writers; files go to a ScratchDir.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/lib/Bytes.h"
#include "tests/lib/ScratchDir.h"

namespace kestal::testing {

using test::Bytes;
using test::ScratchDir;

// A .rfn header: signature, version, count, 248 reserved bytes.
inline Bytes FontHeader(int version, int count, const char* signature = ".rfn") {
  return Bytes().text(signature).u16(unsigned(version)).u16(unsigned(count)).zeros(248);
}

// One character record: width, height, 28 reserved bytes, then the pixel
// bytes as given (one per pixel for version 1, four for version 2).
inline void FontCharacter(Bytes& b, int w, int h, const std::vector<uint8_t>& pixels) {
  b.u16(unsigned(w)).u16(unsigned(h)).zeros(28).append(pixels);
}

}  // namespace kestal::testing
