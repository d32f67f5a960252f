// In-memory files for the fuzz targets: a reader sees exactly the fuzzer's
// bytes through the same IFile interface as a disk or package file, with no
// disk traffic between runs. Writes are refused, as a reader never writes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/File.h"

namespace kestal::fuzz {

class MemoryFile : public IFile {
 public:
  MemoryFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int Read(void* buffer, int size) override {
    if (size <= 0 || position_ >= size_) return 0;
    const size_t n = std::min(size_t(size), size_ - position_);
    std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return int(n);
  }
  int Write(const void*, int) override { return 0; }
  int Size() override { return int(size_); }
  int Tell() override { return int(position_); }
  int Seek(int position) override {
    if (position < 0 || size_t(position) > size_) return -1;
    position_ = size_t(position);
    return 0;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// Files by exact path; each Open gives an independent reader over the bytes.
class MemoryFileSystem : public IFileSystem {
 public:
  void Add(const std::string& path, const uint8_t* data, size_t size) {
    files_[path] = {data, size};
  }
  std::unique_ptr<IFile> Open(const std::string& path, int mode) override {
    auto it = files_.find(path);
    if (mode != kFileRead || it == files_.end()) return nullptr;
    return std::make_unique<MemoryFile>(it->second.first, it->second.second);
  }
  std::string GetName() const override { return "memory"; }

 private:
  std::map<std::string, std::pair<const uint8_t*, size_t>> files_;
};

}  // namespace kestal::fuzz
