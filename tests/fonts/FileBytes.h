// Byte builders for font and window style files written straight from the
// file layouts, so the readers are checked against files we did not write
// with our own writers; files go to a ScratchDir.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/lib/ScratchDir.h"

namespace kestal::testing {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, int v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Zeros(Bytes& b, size_t n) { b.insert(b.end(), n, 0); }

// A .rfn header: signature, version, count, 248 reserved bytes.
inline Bytes FontHeader(int version, int count, const char* signature = ".rfn") {
  Bytes b(signature, signature + 4);
  Put16(b, version);
  Put16(b, count);
  Zeros(b, 248);
  return b;
}

// One character record: width, height, 28 reserved bytes, then the pixel
// bytes as given (one per pixel for version 1, four for version 2).
inline void FontCharacter(Bytes& b, int w, int h, const Bytes& pixels) {
  Put16(b, w);
  Put16(b, h);
  Zeros(b, 28);
  b.insert(b.end(), pixels.begin(), pixels.end());
}

using test::ScratchDir;

}  // namespace kestal::testing
