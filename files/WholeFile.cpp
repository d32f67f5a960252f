#include "files/WholeFile.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "files/File.h"

namespace kestal {
namespace {

constexpr size_t kFirstPiece = 64 * 1024;

}  // namespace

bool ReadWholeFile(IFile& file, std::string& bytes) {
  bytes.clear();
  const int64_t declared = int64_t(file.Size()) - file.Tell();
  const size_t wanted = declared > 0 ? size_t(declared) : 0;
  try {
    // Each piece as large as what came so far: few reallocations, and never
    // more than twice what the file really gave.
    while (bytes.size() < wanted) {
      const size_t at = bytes.size();
      const size_t piece = std::min(wanted - at, std::max(kFirstPiece, at));
      bytes.resize(at + piece);
      const int got = file.Read(&bytes[at], int(piece));
      bytes.resize(at + size_t(std::max(got, 0)));
      if (got <= 0) break;
    }
  } catch (const std::bad_alloc&) {
    std::string().swap(bytes);
    return false;
  }
  return true;
}

}  // namespace kestal
