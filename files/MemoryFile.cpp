/*
 * Serves reads from a string held in memory and fills such a string from another file.
 */
#include "files/MemoryFile.h"

#include <algorithm>
#include <cstring>

#include "files/WholeFile.h"

namespace kestal {

// A read of nothing may come with no buffer at all.
int MemoryFile::Read(void* buffer, int size) {
  // With 3 bytes left, a request for 10 gives 3; a negative size gives 0.
  const int n = std::max(0, std::min(size, Size() - position_));
  if (n == 0) return 0;
  std::memcpy(buffer, bytes_.data() + position_, size_t(n));
  position_ += n;
  return n;
}

int MemoryFile::Seek(int position) {
  if (position < 0 || position > Size()) return -1;
  position_ = position;
  return 0;
}

std::unique_ptr<IFile> ReadIntoMemory(IFile& file) {
  const int size = file.Size();
  std::string bytes;
  // ReadWholeFile also returns true after a short read, so the length is compared too.
  if (size < 0 || file.Seek(0) != 0 || !ReadWholeFile(file, bytes) || bytes.size() != size_t(size))
    return nullptr;
  return std::make_unique<MemoryFile>(std::move(bytes));
}

}  // namespace kestal
