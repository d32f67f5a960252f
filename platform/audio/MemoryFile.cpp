/*
 * Copies an open file into a string and serves reads from that copy through the same file
 * interface, with its own position.
 */
#include "platform/audio/MemoryFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "files/WholeFile.h"

namespace kestal {

namespace {

class MemoryFile : public IFile {
 public:
  explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
  int Read(void* buffer, int size) override {
    // Reads stop at the end: with 10 bytes held and position 8, asking for 4 gives 2. A negative
    // size gives 0.
    int n = std::max(0, std::min(size, Size() - position_));
    std::memcpy(buffer, bytes_.data() + position_, size_t(n));
    position_ += n;
    return n;
  }
  int Write(const void*, int) override { return 0; }
  int Size() override { return int(bytes_.size()); }
  int Tell() override { return position_; }
  int Seek(int position) override {
    if (position < 0 || position > Size()) return -1;
    position_ = position;
    return 0;
  }

 private:
  std::string bytes_;
  int position_ = 0;
};

}  // namespace

std::unique_ptr<IFile> ReadIntoMemory(IFile& file) {
  const int size = file.Size();
  std::string bytes;
  // A byte count other than the announced size counts as failure, so no partial copy is returned.
  if (size < 0 || file.Seek(0) != 0 || !ReadWholeFile(file, bytes) || bytes.size() != size_t(size))
    return nullptr;
  return std::make_unique<MemoryFile>(std::move(bytes));
}

}  // namespace kestal
