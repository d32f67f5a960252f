// A file held in memory, read through IFile like a file on disk or in a
// package. Sounds from a package are copied into one before streaming
// (package entries share the package's file handle, so they must not be
// read from the refill thread while the game reads others), and the fuzz
// targets hand their input to the readers in one. Writes are refused.
#pragma once

#include <memory>
#include <string>

#include "files/File.h"

namespace kestal {

class MemoryFile : public IFile {
 public:
  explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
  int Read(void* buffer, int size) override;
  int Write(const void*, int) override { return 0; }
  int Size() override { return int(bytes_.size()); }
  int Tell() override { return position_; }
  int Seek(int position) override;

 private:
  std::string bytes_;
  int position_ = 0;
};

// Reads all of file into a new memory file; null when reading fails.
std::unique_ptr<IFile> ReadIntoMemory(IFile& file);

}  // namespace kestal
