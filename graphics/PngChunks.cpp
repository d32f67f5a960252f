#include "graphics/PngChunks.h"

#include <cstdint>
#include <cstring>

#include "files/File.h"

namespace kestal {
namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int64_t kSignatureSize = 8;
constexpr int64_t kChunkOverhead = 12;  // length, type and CRC

bool ReadAt(IFile& file, int64_t position, uint8_t* buffer, int size) {
  return position <= INT32_MAX && file.Seek(int(position)) == 0 &&
         file.Read(buffer, size) == size;
}

// Walks the chunks from the first one; true when IEND is reached with every
// chunk before it inside the file.
bool WalkChunks(IFile& file) {
  const int64_t size = file.Size();
  for (int64_t at = kSignatureSize;;) {
    uint8_t head[8];
    if (at + kChunkOverhead > size || !ReadAt(file, at, head, sizeof head)) return false;
    const int64_t length = int64_t(head[0]) << 24 | head[1] << 16 | head[2] << 8 | head[3];
    if (length > size - at - kChunkOverhead) return false;
    if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
    at += kChunkOverhead + length;
  }
}

}  // namespace

bool PngChunksComplete(IFile& file) {
  uint8_t signature[kSignatureSize];
  const bool png = file.Read(signature, int(kSignatureSize)) == kSignatureSize &&
                   std::memcmp(signature, kSignature, kSignatureSize) == 0;
  const bool complete = !png || WalkChunks(file);
  file.Seek(0);
  return complete;
}

}  // namespace kestal
